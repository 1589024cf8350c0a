// Storage and loading of the GL entry points declared in gl_api.h.
#include "engine/render/gl_api.h"

namespace sb::gl {

#define SB_GL_DEFINE(type, name) type name = nullptr;
SB_GL_FUNCTIONS(SB_GL_DEFINE)
#undef SB_GL_DEFINE

namespace {
bool g_available = false;
uint64_t g_context = 0;  // the current context's number
uint64_t g_contexts = 0;  // contexts made so far
}

bool Load(void* (*getProc)(const char*), const char** missing) {
#define SB_GL_LOAD(type, name)                              \
  name = reinterpret_cast<type>(getProc(#name));            \
  if (!name) {                                              \
    if (missing) *missing = #name;                          \
    return false;                                           \
  }
  SB_GL_FUNCTIONS(SB_GL_LOAD)
#undef SB_GL_LOAD
  return true;
}

bool Available() { return g_available; }
void SetAvailable(bool on) {
  g_available = on;
  g_context = on ? ++g_contexts : 0;
}
uint64_t Context() { return g_context; }

}  // namespace sb::gl
