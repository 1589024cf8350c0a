// Creating and freeing the renderer's GL objects: programs, the shadow map, shared buffers.
#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/shaders.h"

namespace sb {
using namespace gl;

namespace {

// Builds the renderer's fixed GL objects once and frees them together, leaving the scaled scene
// target to be built on demand. CreateResources compiles the programs first, through MakeShading
// and Make, and gives up on the first that fails; then it sets up textures, the shadow framebuffer
// and vertex layouts. BindSceneBuffer sizes its target from renderScale and rebuilds it when the
// size changes. An object name of 0 means "not made" throughout, which is how DestroyResources can
// clean up after a partly finished CreateResources. GL calls here need a current context with
// loaded entry points.
bool Make(Program& p, const char* vs, const char* fs, const char* defines, bool gles, const char* name,
          std::string* error) {
  std::string why;
  p.id = shaders::Build(vs, fs, defines, gles, &why);
  // Uniform locations belong to one linked program, so any kept from an earlier build are dropped.
  p.loc.clear();
  if (!p.id) {
    if (error) *error = std::string(name) + " shader: " + why;
    return false;
  }
  // glUniform1i writes to the program in use, hence this call first. Sampler units stay stored in
  // the program, so setting them once is enough: texture unit 0, 1 and 2.
  glUseProgram(p.id);
  glUniform1i(p["uTex"], 0);
  glUniform1i(p["uShadowMap"], 1);
  glUniform1i(p["uBones"], 2);
  return true;
}

void FreeProgram(Program& p) {
  if (p.id) glDeleteProgram(p.id);
  p.id = 0;
  p.loc.clear();
}

}  // namespace

// The && chain stops at the first failure, so `error` names the program that failed; those already
// built keep their ids until DestroyResources.
bool Renderer::Impl::MakeShading(Shading& s, const char* defines, std::string* error) {
  bool es = config.gles;
  // The lighting source is put in front of both fragment shaders, so lit surfaces and water share
  // one copy of it.
  std::string litFs = std::string(shaders::kLighting) + shaders::kLitFragment;
  std::string waterFs = std::string(shaders::kLighting) + shaders::kWaterFragment;
  // `defines` must be empty or end in a newline, because further #define lines are appended
  // straight after it.
  std::string d = defines;
  return Make(s.lit, shaders::kLitVertex, litFs.c_str(), d.c_str(), es, "lit", error) &&
         Make(s.litSkinned, shaders::kLitVertex, litFs.c_str(), (d + "#define SKINNED 1\n").c_str(), es, "skinned",
              error) &&
         Make(s.water, shaders::kWaterVertex, waterFs.c_str(), d.c_str(), es, "water", error) &&
         Make(s.waterShadowed, shaders::kWaterVertex, waterFs.c_str(), (d + "#define RECEIVE_SHADOWS 1\n").c_str(), es,
              "shadowed water", error);
}

// Returns false only when a program fails to build. Shadow map trouble and GL errors are logged
// and set-up goes on.
bool Renderer::Impl::CreateResources(std::string* error) {
  bool es = config.gles;
  if (!MakeShading(fullShading, "", error) ||
      !Make(depth, shaders::kDepthVertex, shaders::kDepthFragment, "", es, "depth", error) ||
      !Make(depthSkinned, shaders::kDepthVertex, shaders::kDepthFragment, "#define SKINNED 1\n", es, "skinned depth", error) ||
      !Make(sky, shaders::kSkyVertex, shaders::kSkyFragment, "", es, "sky", error) ||
      !Make(fx, shaders::kSpriteVertex, shaders::kSpriteFragment, "", es, "effects", error) ||
      !Make(ui, shaders::kUiVertex, shaders::kUiFragment, "", es, "ui", error))
    return false;

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex);
  glBindTexture(GL_TEXTURE_2D, whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  shadowSize = config.shadowMapSize;
  // A size of 0 or less skips the shadow map, leaving no texture or framebuffer made here.
  if (shadowSize > 0) {
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of "reference depth <= stored depth" instead
    // of the depth itself, and linear filtering can then blend neighbouring results into a softer
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so drawing and reading colour are both switched off before
    // the completeness check.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      LogWarn("render", "shadow map framebuffer incomplete; shadows off");
      glDeleteFramebuffers(1, &shadowFbo);
      glDeleteTextures(1, &shadowTex);
      // Zeroed names and size leave the same state as a configuration without shadows, and keep
      // DestroyResources from deleting them again.
      shadowFbo = shadowTex = 0;
      shadowSize = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Only the name and filters are set here; boneRows = 0 records that no rows have been allocated.
  glGenTextures(1, &boneTex);
  glBindTexture(GL_TEXTURE_2D, boneTex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  boneRows = 0;

  // One triangle covers the whole screen: its long edge runs from (3,-1) to (-1,3) and passes
  // through (1,1), the far corner of clip space.
  const float tri[6] = {-1, -1, 3, -1, -1, 3};
  glGenVertexArrays(1, &skyVao);
  glBindVertexArray(skyVao);
  glGenBuffers(1, &skyVbo);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The stride of 8 bytes is two floats; the pointer call also records the buffer bound at that
  // moment, so skyVbo must be bound first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);

  glGenBuffers(1, &instVbo);
  glGenVertexArrays(1, &fxVao);
  glBindVertexArray(fxVao);
  glGenBuffers(1, &fxVbo);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
  GLsizei fs = sizeof(FxVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(offsetof(FxVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(offsetof(FxVertex, uv)));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised, so 255 reaches the shader as 1.0. The UI layout below takes
  // floats instead.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, fs, reinterpret_cast<void*>(offsetof(FxVertex, color)));

  glGenVertexArrays(1, &uiVao);
  glBindVertexArray(uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // The index buffer binding is stored in the bound vertex array, so uiVao has to be bound before
  // this.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  GLsizei us = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  // Unbinding keeps later index buffer binds from changing uiVao.
  glBindVertexArray(0);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) LogWarn("render", "GL error ", err, " during set-up");
  return true;
}

// On success the scene framebuffer is bound and *w, *h hold its size. On failure framebuffer 0 is
// bound, renderScale becomes 1 and *w, *h are left unwritten.
bool Renderer::Impl::BindSceneBuffer(int* w, int* h) {
  // Rounded to the nearest pixel and never below 1: a width of 333 at scale 0.5 gives 166.5, so
  // 167.
  int sw = std::max(1, int(std::lround(float(width) * renderScale)));
  int sh = std::max(1, int(std::lround(float(height) * renderScale)));
  // Names are generated once; a size change only reallocates their storage.
  if (!sceneFbo || sw != sceneW || sh != sceneH) {
    if (!sceneFbo) glGenFramebuffers(1, &sceneFbo);
    if (!sceneColor) glGenTextures(1, &sceneColor);
    if (!sceneDepth) glGenRenderbuffers(1, &sceneDepth);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sw, sh);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    sceneW = sw;
    sceneH = sh;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      LogWarn("render", "scaled scene buffer incomplete; drawing at full size");
      renderScale = 1;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  *w = sw;
  *h = sh;
  return true;
}

// Names are reset to 0 after deletion, so a second call finds nothing to delete. Run it while the
// context is still current, since the mesh cache skips its GL deletes otherwise.
void Renderer::Impl::DestroyResources() {
  for (Shading* s : {&fullShading, &cheapShading})
    for (Program* p : {&s->lit, &s->litSkinned, &s->water, &s->waterShadowed}) FreeProgram(*p);
  cheapShadingFailed = false;
  for (Program* p : {&depth, &depthSkinned, &sky, &fx, &ui}) FreeProgram(*p);
  for (GLuint* t : {&whiteTex, &shadowTex, &boneTex})
    if (*t) { glDeleteTextures(1, t); *t = 0; }
  if (shadowFbo) { glDeleteFramebuffers(1, &shadowFbo); shadowFbo = 0; }
  for (GLuint* b : {&skyVbo, &fxVbo, &uiVbo, &uiIbo, &instVbo})
    if (*b) { glDeleteBuffers(1, b); *b = 0; }
  for (GLuint* a : {&skyVao, &fxVao, &uiVao})
    if (*a) { glDeleteVertexArrays(1, a); *a = 0; }
  for (auto& [id, t] : targets) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  targets.clear();
  if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
  if (sceneColor) glDeleteTextures(1, &sceneColor);
  if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
  // A zero sceneFbo makes the next BindSceneBuffer build everything again.
  sceneFbo = sceneColor = sceneDepth = 0;
  sceneW = sceneH = 0;
  meshes.Clear();
  waterGrids.clear();
}

}  // namespace sb
