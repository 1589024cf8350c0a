// GLSL sources of the renderer's programs and a small compile-and-link helper. Sources carry no
// #version line: one is prepended ("330 core" on the desktop, "300 es" on GLES), with optional
// defines, so the same text serves both.
#pragma once

#include <string>

namespace sb::shaders {

// Put in front of kLitFragment and kWaterFragment.
extern const char* kLighting;
extern const char* kLitVertex;
extern const char* kLitFragment;
extern const char* kDepthVertex;
extern const char* kDepthFragment;
extern const char* kWaterVertex;
extern const char* kWaterFragment;
extern const char* kSkyVertex;
extern const char* kSkyFragment;
extern const char* kSpriteVertex;
extern const char* kSpriteFragment;
extern const char* kUiVertex;
extern const char* kUiFragment;

// Compiles and links; returns the program name or 0 with the compiler's message in `error`.
unsigned Build(const char* vertex, const char* fragment, const std::string& defines, bool gles,
               std::string* error);

}  // namespace sb::shaders
