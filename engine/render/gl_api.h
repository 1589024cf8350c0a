// OpenGL entry points, loaded at run time through SDL_GL_GetProcAddress (a GL 3.3 core or
// GLES 3.0 context). Private to engine/render: nothing outside this folder sees GL.
//
// The list below is the whole subset the renderer uses; keeping it to calls that exist in both
// GL 3.3 core and GLES 3.0 keeps a phone or browser backend a small step away.
#pragma once

#include <GL/glcorearb.h>

#include <cstdint>

// Keeps one list of GL functions, each paired with its pointer type, and expands it wherever the
// whole set is needed. Here it declares the pointers; gl_api.cpp expands it again to define them
// as null and once more to fill them in Load. A new function therefore needs one new row and
// nothing else. Load must succeed before any of these is called, and SetAvailable then marks the
// context as usable. The mesh cache checks Available before it touches GL, and Context gives each
// context its own number.
#define SB_GL_FUNCTIONS(X)                                              \
  X(PFNGLGETERRORPROC, glGetError)                                      \
  X(PFNGLGETSTRINGPROC, glGetString)                                    \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                \
  X(PFNGLENABLEPROC, glEnable)                                          \
  X(PFNGLDISABLEPROC, glDisable)                                        \
  X(PFNGLVIEWPORTPROC, glViewport)                                      \
  X(PFNGLSCISSORPROC, glScissor)                                        \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                  \
  X(PFNGLCLEARPROC, glClear)                                            \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                    \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                    \
  X(PFNGLCOLORMASKPROC, glColorMask)                                    \
  X(PFNGLCULLFACEPROC, glCullFace)                                      \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                    \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                    \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                            \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                  \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                \
  X(PFNGLFINISHPROC, glFinish)                                          \
  X(PFNGLFLUSHPROC, glFlush)                                            \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                          \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                            \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                  \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                            \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                            \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                          \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                  \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                            \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                  \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                  \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                        \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                  \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                        \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)        \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                \
  X(PFNGLVERTEXATTRIBIPOINTERPROC, glVertexAttribIPointer)              \
  X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                          \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                              \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                  \
  X(PFNGLCREATESHADERPROC, glCreateShader)                              \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                              \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                              \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                            \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                      \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                            \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                            \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                              \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                  \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                              \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                    \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                  \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                  \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                    \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                    \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                    \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                                    \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                    \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                  \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                      \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                      \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                        \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                  \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                        \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)              \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)          \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                      \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                      \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)        \
  X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                                  \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                        \
  X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)

namespace sb::gl {

// Turns a row into a declaration, for example `extern PFNGLCLEARPROC glClear;`. The extern
// matters: without it every source file including this header would define its own copy of each
// pointer, and the program would fail to link. The row's second part also serves as the lookup
// string in Load, so it must be spelled exactly as GL spells the function. The helper macro is
// undefined right after use, so it does not leak into files that include this header.
#define SB_GL_DECLARE(type, name) extern type name;
// The pointers live in sb::gl, so code in sb writes `using namespace gl` and then calls them like
// ordinary functions. They are null until Load fills them, in list order; if it stops at a missing
// one, the later ones keep the value they had. Load casts whatever address it gets to the row's
// type, so the compiler cannot notice a type paired with the wrong name, and such a row would only
// go wrong when called.
SB_GL_FUNCTIONS(SB_GL_DECLARE)
#undef SB_GL_DECLARE

// Resolves every entry point with `getProc`. Returns false (and names the first missing one in
// `missing`) when the context lacks one.
bool Load(void* (*getProc)(const char*), const char** missing);

// True while a context with loaded entry points is current.
bool Available();
// Call with true once Load has succeeded for the new context, and with false when that context
// goes away; the function itself checks neither. Every call with true takes a fresh number, even
// if GL was already marked available, so calling it twice for one context makes names kept under
// the first number look stale. Turning it off sets Context to 0 but does not rewind the counter:
// true, false, true gives 1, 0, 2.
void SetAvailable(bool on);
// Which context is current: a number no earlier context had (0 while none is), so a GL name
// kept from a context that is gone is never taken for one of the current context.
uint64_t Context();

}  // namespace sb::gl
