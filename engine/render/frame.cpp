// One frame: the shadow map, then every enabled camera (render targets first, then the window
// cameras by depth), then the UI draw list.
//
// Per camera: opaque meshes front to back, the water, the sky behind everything, then ground
// sprites, transparent meshes and the camera-facing effects back to front. Dynamic geometry
// (effects, UI, bone matrices) is built on the CPU and uploaded once per pass, which keeps
// llvmpipe from stalling on buffers that are still in use.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/core.h"
#include "engine/render/registry.h"
#include "engine/render/renderer_impl.h"

namespace sb {
using namespace gl;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Adds the time of a CPU-only stretch to a total.
struct CpuTimer {
  double* total;
  Clock::time_point start = Clock::now();
  ~CpuTimer() { *total += Ms(start, Clock::now()); }
};

Vec3 Sq(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

void Mat3FromMat4(const Mat4& m, float out[9]) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = m.At(r, c);
}

float MaxScale(const Mat4& m) {
  auto len = [&](int c) { return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] + m.m[c * 4 + 2] * m.m[c * 4 + 2]); };
  return std::max({len(0), len(1), len(2)});
}

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& vp) {
    auto row = [&](int r) { return Vec4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s}; };
    planes[0] = add(r3, r0, 1); planes[1] = add(r3, r0, -1);
    planes[2] = add(r3, r1, 1); planes[3] = add(r3, r1, -1);
    planes[4] = add(r3, r2, 1); planes[5] = add(r3, r2, -1);
    for (Vec4& p : planes) {
      float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
      if (l > 0) { p.x /= l; p.y /= l; p.z /= l; p.w /= l; }
    }
  }
  bool Sphere(Vec3 c, float r) const {
    for (const Vec4& p : planes)
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
    return true;
  }
};

struct FxBatch {
  int first = 0, count = 0;
  GLuint texture = 0;
  bool additive = false;
  bool flat = false;
  int order = 0;
  float dist = 0;
};

// Scene-wide light, ambient and fog values for one frame.
struct SceneLight {
  Vec3 toSun{0.35f, 0.82f, -0.45f};
  Vec3 sunColor{1, 1, 1};
  Vec3 sky{0.4f, 0.45f, 0.5f};
  Vec3 ground{0.25f, 0.22f, 0.2f};
  Vec3 fogColor{0.75f, 0.9f, 0.98f};
  float fogStart = 0, fogInv = 0;
  float shadowStrength = 0;
  bool shadows = false;
  Mat4 shadowVP;
  Color skyZenith = Color::Hex(0x3d9be9), skyHorizon = Color::Hex(0xc4ecff);
};

void PutColor(uint8_t out[4], Color c) {
  out[0] = uint8_t(Clamp01(c.r) * 255.0f + 0.5f);
  out[1] = uint8_t(Clamp01(c.g) * 255.0f + 0.5f);
  out[2] = uint8_t(Clamp01(c.b) * 255.0f + 0.5f);
  out[3] = uint8_t(Clamp01(c.a) * 255.0f + 0.5f);
}

// Two triangles for a quad with corners p0..p3 (top-left, top-right, bottom-right, bottom-left).
void PushQuad(std::vector<FxVertex>& v, const Vec3 p[4], Color c0, Color c1, Color c2, Color c3) {
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Color cs[4] = {c0, c1, c2, c3};
  for (int i : {0, 1, 2, 0, 2, 3}) {
    FxVertex fv;
    fv.pos[0] = p[i].x; fv.pos[1] = p[i].y; fv.pos[2] = p[i].z;
    fv.uv[0] = uv[i][0]; fv.uv[1] = uv[i][1];
    PutColor(fv.color, cs[i]);
    v.push_back(fv);
  }
}

// Per-instance data of a static mesh (attribute locations 6..14 of the lit and depth shaders).
struct Instance {
  float model[16];
  float normal[9];
  float tint[4];
  float glow[3];
};
static_assert(sizeof(Instance) == 128, "instance layout is read by the shaders");

Instance MakeInstance(const Mat4& model, Color tint, Color glow) {
  Instance in;
  std::memcpy(in.model, model.m, sizeof(in.model));
  Mat3FromMat4(model.Inverse().Transposed(), in.normal);
  in.tint[0] = tint.r; in.tint[1] = tint.g; in.tint[2] = tint.b; in.tint[3] = tint.a;
  in.glow[0] = glow.r; in.glow[1] = glow.g; in.glow[2] = glow.b;
  return in;
}

// Points the bound vertex array's instance attributes at instance `first` of `vbo`.
void BindInstances(GLuint vbo, size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  uintptr_t base = first * sizeof(Instance);
  auto attr = [&](GLuint loc, GLint n, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offset));
    glVertexAttribDivisor(loc, 1);
  };
  for (GLuint i = 0; i < 4; ++i) attr(6 + i, 4, offsetof(Instance, model) + i * 16);
  for (GLuint i = 0; i < 3; ++i) attr(10 + i, 3, offsetof(Instance, normal) + i * 12);
  attr(13, 4, offsetof(Instance, tint));
  attr(14, 3, offsetof(Instance, glow));
}

void Upload(GLuint vbo, const std::vector<Instance>& inst) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(inst.size() * sizeof(Instance)), inst.data(), GL_STREAM_DRAW);
}

}  // namespace

// A camera that sees at most this many skinned meshes with a low-detail twin draws them all in
// full, however small.
constexpr int kFewAvatars = 3;

// One mesh to draw, with its look and its distance along the camera's view.
struct MeshItem {
  const GpuMesh* gpu = nullptr;
  const GpuMesh* lowGpu = nullptr;  // the renderer's low-detail stand-in, where the level uses one
  Mat4 skin0;  // skinned: where the first joint takes the mesh (the renderer's own pose need not be)
  Mat4 model;
  Color color;
  Color emissive;
  GLuint texture = 0;
  bool unlit = false, doubleSided = false, transparent = false, skinned = false;
  int boneBase = 0, boneCount = 0;
  float dist = 0;
  const Object* owner = nullptr;
};

// A renderer's colour, glow and material flags onto its draw item (plain and skinned renderers
// carry the same look fields).
template <class R>
void TakeLook(const R& r, MeshItem& it) {
  it.color = r.GetColor();
  it.emissive = r.hasEmissiveOverride ? r.emissiveOverride : (r.material ? r.material->emissive : Color::Black());
  if (r.material) {
    it.unlit = r.material->unlit;
    it.doubleSided = r.material->doubleSided;
    it.transparent = r.material->transparent || it.color.a < 0.999f;
    it.texture = GlTextureForImage(r.material->baseTexture);
  }
}

// What one frame draws, gathered once before any pass.
struct FrameScene {
  std::vector<Camera*> cams;  // render targets first, then the window cameras by depth
  SceneLight L;
  DirectionalLight* light = nullptr;
  SkyDome* skyDome = nullptr;
  std::vector<float> bones;             // every skinned renderer's bone matrices, packed
  std::vector<MeshItem> skinnedItems;  // every skinned renderer, its bones at boneBase
  std::vector<GroundBlob> groundBlobs;  // under the characters when the shadow map is off
  bool screenCleared = false;           // a window camera cleared the screen
  bool scaled = false;                  // window cameras drew into the scaled scene buffer
};

// One camera's view and what it sees, sorted for drawing. The lists keep their storage from
// camera to camera.
struct CameraView {
  Camera* cam = nullptr;
  int vw = 0, vh = 0;
  bool flip = false;  // drawing into a render target: rows top to bottom
  float aspect = 1;
  Mat4 vp;
  Vec3 camPos, camRight, camUp, camFwd;
  float projY = 1;  // the projection's vertical scale (1 / tan of half the field of view)
  uint32_t mask = 0;
  bool Visible(const Object& o) const { return (mask & (1u << (o.Layer() & 31))) != 0; }
  // A mesh is small on screen while its bounding sphere spans less than a quarter of the view's
  // height: a round's fighters seen from the arena camera (under a tenth), not an avatar shown
  // close up on a stand or in a picture (half the view or more).
  bool Small(const Mat4& model, const GpuMesh& g) const {
    Vec3 c = model.TransformPoint(g.boundsCenter);
    float w = vp.At(3, 0) * c.x + vp.At(3, 1) * c.y + vp.At(3, 2) * c.z + vp.At(3, 3);
    return g.boundsRadius * MaxScale(model) * projY < 0.25f * std::max(w, 1e-3f);
  }

  std::vector<MeshItem> opaque, transparent;  // front to back, back to front
  std::vector<FxVertex> fxv;
  std::vector<FxBatch> batches;
  // Static meshes go out as instanced draws, one per run of the same mesh and look; the
  // instance data of the whole pass is uploaded once.
  struct Run { const MeshItem* first; size_t instance, count; };
  std::vector<Instance> inst;
  std::vector<Run> opaqueRuns;
  std::vector<std::pair<const MeshItem*, size_t>> transparentOrder;  // item, instance (static)
};

void Renderer::Impl::Draw(Engine& eng) {
  Clock::time_point frameStart = Clock::now();
  stats = RenderStats{};
  if (eng.GetTime().frame % 120 == 0) ReleaseUnused();
  if (cheap && !cheapShading.waterShadowed.id && !cheapShadingFailed) {
    std::string why;
    if (!MakeShading(cheapShading, "#define CHEAP_SHADING 1\n", &why)) {
      LogWarn("render", "cheap shading unavailable, the full shaders stay: ", why);
      cheapShadingFailed = true;
    }
  }
  FrameScene f;
  GatherScene(f);
  UploadBones(f.bones);
  DrawShadowMap(f);
  BindFrameTextures(f);

  drewScene = false;
  CameraView v;
  for (Camera* cam : f.cams) {
    ++stats.cameras;
    if (!BeginCamera(f, *cam, v)) continue;
    GatherMeshes(f, v);
    GatherEffects(f, v);
    PrepareInstances(v);
    DrawOpaque(f, v);
    DrawWater(eng, f, v);
    DrawSky(f, v);
    DrawTransparent(f, v);
    DrawEffects(v);
  }

  ShowScene(f);
  DrawUi(eng);
  ReportGlError(eng);
  TakeScreenshot();
  stats.totalMs = Ms(frameStart, Clock::now());
  stats.submitMs = stats.totalMs - stats.prepareMs;
}

// Meshes no longer used, and the render targets of cameras destroyed since.
void Renderer::Impl::ReleaseUnused() {
  meshes.Collect();
  for (auto it = targets.begin(); it != targets.end();) {
    if (TextureExists(it->first)) { ++it; continue; }
    if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
    if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
    it = targets.erase(it);
  }
}

// Scene-wide state: the cameras in drawing order, the light, ambient, fog and sky, and every
// skinned renderer with its bone matrices.
void Renderer::Impl::GatherScene(FrameScene& f) {
  SceneLight& L = f.L;
  {
    CpuTimer t{&stats.prepareMs};
    f.cams = Camera::All();
    std::stable_sort(f.cams.begin(), f.cams.end(), [](Camera* a, Camera* b) {
      if (a->HasRenderTarget() != b->HasRenderTarget()) return a->HasRenderTarget();
      return a->depth < b->depth;
    });
    f.skyDome = SkyDome::Active();
    f.light = DirectionalLight::Active();
    if (DirectionalLight* light = f.light) {
      L.toSun = -(light->Obj().Forward().Normalized());
      L.sunColor = Sq(light->color) * light->intensity;
      L.shadows = light->shadows && shadowSize > 0 && shadowMapOn;
      L.shadowStrength = Clamp01(light->shadowStrength);
    }
    if (SceneAmbient* a = SceneAmbient::Active()) {
      L.sky = Sq(a->skyColor) * a->intensity;
      L.ground = Sq(a->groundColor) * a->intensity;
      L.fogColor = {a->fogColor.r, a->fogColor.g, a->fogColor.b};
      if (a->fog && a->fogEnd > a->fogStart) {
        L.fogStart = a->fogStart;
        L.fogInv = 1.0f / (a->fogEnd - a->fogStart);
      }
    }
    if (f.skyDome) { L.skyZenith = f.skyDome->zenithColor; L.skyHorizon = f.skyDome->horizonColor; }
    GatherSkinned(f);
  }
  // The cheapest quality levels trade the shadow map for blobs under the characters.
  if (f.light && f.light->shadows && shadowSize > 0 && !shadowMapOn) {
    CpuTimer t{&stats.prepareMs};
    CharacterBlobs(meshes, &f.groundBlobs);
  }
}

// Bone matrices of every skinned renderer, packed into one texture for the frame.
void Renderer::Impl::GatherSkinned(FrameScene& f) {
  std::vector<float>& bones = f.bones;
  for (SkinnedMeshRenderer* r : SkinnedMeshRenderer::All()) {
    const GpuMesh* g = meshes.Get(r->mesh);
    if (!g) continue;
    MeshItem it;
    it.gpu = g;
    it.skinned = g->skinned;
    if (r->lowMesh && (lowDetail || simpleCasters)) {
      const GpuMesh* low = meshes.Get(r->lowMesh);
      if (low && low->skinned == g->skinned) it.lowGpu = low;
    }
    it.model = r->Obj().WorldMatrix();
    TakeLook(*r, it);
    it.boneBase = int(bones.size() / 16);
    size_t count = std::max<size_t>(1, r->bones.size());
    for (size_t i = 0; i < count; ++i) {
      Mat4 m = it.model;
      if (i < r->bones.size()) {
        if (Object* b = r->bones[i].Get()) m = b->WorldMatrix() * (i < r->inverseBind.size() ? r->inverseBind[i] : Mat4{});
      }
      if (i == 0) it.skin0 = m;
      bones.insert(bones.end(), m.m, m.m + 16);
    }
    it.boneCount = int(count);
    it.owner = r->GetObject();
    f.skinnedItems.push_back(it);
  }
}

void Renderer::Impl::UploadBones(std::vector<float>& bones) {
  if (!bones.empty()) {
    int texels = int(bones.size() / 4);
    int rows = (texels + 1023) / 1024;
    bones.resize(size_t(rows) * 1024 * 4, 0.0f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, boneTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1024, rows, 0, GL_RGBA, GL_FLOAT, bones.data());
    boneRows = rows;
    glActiveTexture(GL_TEXTURE0);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

// The sun's depth map around where the main camera looks, redrawn every shadowInterval frames.
void Renderer::Impl::DrawShadowMap(FrameScene& f) {
  SceneLight& L = f.L;
  Camera* mainCam = Camera::Main();
  if (!mainCam && !f.cams.empty()) mainCam = f.cams.back();
  bool redrawShadows = L.shadows && mainCam &&
                       (!shadowValid || ++shadowFrame >= uint64_t(std::max(1, shadowInterval)));
  if (!L.shadows || !mainCam) shadowValid = false;
  if (!redrawShadows && shadowValid) L.shadowVP = shadowVP;
  if (!redrawShadows) return;
  shadowFrame = 0;
  struct Caster { const GpuMesh* gpu; Mat4 model; bool doubleSided; };
  std::vector<Caster> casters;
  float R = std::max(2.0f, f.light->shadowDistance);
  {
    CpuTimer t{&stats.prepareMs};
    Object& co = mainCam->Obj();
    Vec3 eye = co.Position(), fwd = co.Forward();
    Vec3 focus = eye + fwd * std::min(R, 30.0f);
    if (fwd.y < -0.05f) {
      float d = std::min(-eye.y / fwd.y, 80.0f);
      if (d > 0) focus = eye + fwd * d;
    }
    Quat lightRot = Quat::LookRotation(-L.toSun, std::fabs(L.toSun.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    // Snap the focus to whole shadow texels so the edges do not crawl as the camera moves.
    Mat4 rot = Mat4::Rotate(lightRot.Inverse());
    Vec3 fl = rot.TransformDirection(focus);
    float texel = 2.0f * R / float(shadowSize);
    fl.x = std::floor(fl.x / texel) * texel;
    fl.y = std::floor(fl.y / texel) * texel;
    Vec3 snapped = Mat4::Rotate(lightRot).TransformDirection(fl);
    Mat4 view = Mat4::View(snapped + L.toSun * 100.0f, lightRot);
    Mat4 proj = Mat4::Ortho(-R, R, -R, R, 1.0f, 220.0f);
    L.shadowVP = proj * view;
    shadowVP = L.shadowVP;
    shadowValid = true;
    Frustum fr(L.shadowVP);
    for (MeshRenderer* r : MeshRenderer::All()) {
      if (!r->castShadows || !(mainCam->cullingMask & (1u << (r->Obj().Layer() & 31)))) continue;
      if (r->material && r->material->transparent) continue;
      const GpuMesh* g = meshes.Get(r->mesh);
      if (!g) continue;
      const Mat4& m = r->Obj().WorldMatrix();
      if (!fr.Sphere(m.TransformPoint(g->boundsCenter), g->boundsRadius * MaxScale(m))) continue;
      if (simpleCasters && r->lowMesh)
        if (const GpuMesh* low = meshes.Get(r->lowMesh); low && !low->skinned) g = low;
      casters.push_back({g, m, r->material && r->material->doubleSided});
    }
    // A skinned renderer given an unskinned mesh draws like a static one.
    for (const MeshItem& it : f.skinnedItems)
      if (!it.skinned && !it.transparent)
        casters.push_back({simpleCasters && it.lowGpu ? it.lowGpu : it.gpu, it.model, it.doubleSided});
  }
  // The map must not stay bound for sampling while it is drawn into (a feedback loop that
  // llvmpipe answers by dropping the lookups of the frame after).
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Back faces are culled here too: llvmpipe pays per triangle, and closed meshes cast the
  // same shadow from their front faces alone.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth.id);
  glUniformMatrix4fv(depth["uViewProj"], 1, GL_FALSE, L.shadowVP.m);
  // One instanced draw per mesh.
  std::vector<Instance> inst;
  {
    CpuTimer t{&stats.prepareMs};
    std::stable_sort(casters.begin(), casters.end(), [](const Caster& a, const Caster& b) {
      return a.gpu != b.gpu ? a.gpu < b.gpu : a.doubleSided < b.doubleSided;
    });
    inst.reserve(casters.size());
    for (const Caster& c : casters) inst.push_back(MakeInstance(c.model, Color::White(), Color::Black()));
  }
  if (!inst.empty()) Upload(instVbo, inst);
  for (size_t i = 0; i < casters.size();) {
    size_t j = i;
    while (j < casters.size() && casters[j].gpu == casters[i].gpu && casters[j].doubleSided == casters[i].doubleSided) ++j;
    if (casters[i].doubleSided) glDisable(GL_CULL_FACE);
    glBindVertexArray(casters[i].gpu->vao);
    BindInstances(instVbo, i);
    glDrawElementsInstanced(GL_TRIANGLES, casters[i].gpu->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
    if (casters[i].doubleSided) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    i = j;
  }
  if (!f.skinnedItems.empty()) {
    glUseProgram(depthSkinned.id);
    glUniformMatrix4fv(depthSkinned["uViewProj"], 1, GL_FALSE, L.shadowVP.m);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, boneTex);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshItem& it : f.skinnedItems) {
      if (it.transparent || !it.skinned) continue;
      Program& p = depthSkinned;
      glUniform1i(p["uBoneBase"], it.boneBase);
      glUniform1i(p["uBoneCount"], it.boneCount);
      const GpuMesh* g = simpleCasters && it.lowGpu ? it.lowGpu : it.gpu;
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats.drawCalls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// The shadow map and the bone matrices stay bound on their units for every camera.
void Renderer::Impl::BindFrameTextures(const FrameScene& f) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, f.L.shadows ? shadowTex : 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, boneTex);
  glActiveTexture(GL_TEXTURE0);
}

// Binds where the camera draws (its render target, the scaled scene buffer or the window),
// sets up its view and clears as the camera asks. False: the camera is skipped this frame.
bool Renderer::Impl::BeginCamera(FrameScene& f, Camera& camera, CameraView& v) {
  Camera* cam = &camera;
  v.cam = cam;
  int vw = width, vh = height;
  bool flip = false;
  if (cam->HasRenderTarget()) {
    TextureHandle th = cam->TargetTexture();
    GLuint color = GlRenderTargetFor(th.id, th.width, th.height);
    RenderTarget& rt = targets[th.id];
    if (!rt.fbo || rt.color != color || rt.w != th.width || rt.h != th.height) {
      if (!rt.fbo) glGenFramebuffers(1, &rt.fbo);
      if (!rt.depth) glGenRenderbuffers(1, &rt.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, rt.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, th.width, th.height);
      glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depth);
      rt.color = color;
      rt.w = th.width;
      rt.h = th.height;
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogWarn("render", "render target ", th.width, "x", th.height, " incomplete; camera skipped");
        return false;
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
    glBindTexture(GL_TEXTURE_2D, whiteTex);  // never draw into a texture that is still bound
    vw = th.width;
    vh = th.height;
    flip = true;  // rows top to bottom, like every other texture
  } else {
    if (renderScale < 1.0f && BindSceneBuffer(&vw, &vh)) f.scaled = true;
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f.screenCleared = f.screenCleared || cam->clear == CameraClear::Sky || cam->clear == CameraClear::Color;
    drewScene = true;
  }
  glViewport(0, 0, vw, vh);
  v.vw = vw;
  v.vh = vh;
  v.flip = flip;
  v.aspect = float(vw) / float(std::max(1, vh));
  Mat4 proj = cam->ProjectionMatrix(v.aspect);
  if (flip) proj = Mat4::Scale({1, -1, 1}) * proj;
  Mat4 view = cam->ViewMatrix();
  v.vp = proj * view;
  v.projY = std::fabs(proj.At(1, 1));
  Object& co = cam->Obj();
  v.camPos = co.Position();
  v.camRight = co.Right();
  v.camUp = co.Up();
  v.camFwd = co.Forward();
  v.mask = cam->cullingMask;

  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (cam->clear == CameraClear::Sky || cam->clear == CameraClear::Color) {
    Color c = cam->clear == CameraClear::Sky && f.skyDome ? f.skyDome->horizonColor : cam->clearColor;
    // A render target keeps the clear colour's alpha so a UI picture shows only the model.
    glClearColor(c.r, c.g, c.b, flip ? c.a : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (cam->clear == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  return true;
}

// The camera's meshes inside its frustum: opaque ones front to back, transparent ones back to
// front.
void Renderer::Impl::GatherMeshes(const FrameScene& f, CameraView& v) {
  CpuTimer t{&stats.prepareMs};
  v.opaque.clear();
  v.transparent.clear();
  Frustum fr(v.vp);
  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!v.Visible(r->Obj())) continue;
    const GpuMesh* g = meshes.Get(r->mesh);
    if (!g) continue;
    MeshItem it;
    it.gpu = g;
    it.model = r->Obj().WorldMatrix();
    Vec3 c = it.model.TransformPoint(g->boundsCenter);
    if (!fr.Sphere(c, g->boundsRadius * MaxScale(it.model))) continue;
    if (lowDetail && r->lowMesh && v.Small(it.model, *g))
      if (const GpuMesh* low = meshes.Get(r->lowMesh); low && !low->skinned) it.gpu = low;
    TakeLook(*r, it);
    it.dist = Dot(c - v.camPos, v.camFwd);
    (it.transparent ? v.transparent : v.opaque).push_back(it);
  }
  // A view of a few avatars (the lobby stand, a shop or reward picture, the last fighters of a
  // round) costs little in full: low detail is for a crowd.
  int twins = 0;
  if (lowDetail)
    for (const MeshItem& s : f.skinnedItems) twins += s.lowGpu && v.Visible(*s.owner);
  const bool crowd = twins > kFewAvatars;
  for (const MeshItem& s : f.skinnedItems) {
    if (!v.Visible(*s.owner)) continue;
    MeshItem it = s;
    if (crowd && it.lowGpu && v.Small(it.skin0, *it.gpu)) it.gpu = it.lowGpu;
    it.dist = Dot(it.model.Translation() - v.camPos, v.camFwd);
    (it.transparent ? v.transparent : v.opaque).push_back(it);
  }
  std::sort(v.opaque.begin(), v.opaque.end(), [](const MeshItem& a, const MeshItem& b) { return a.dist < b.dist; });
  std::sort(v.transparent.begin(), v.transparent.end(), [](const MeshItem& a, const MeshItem& b) { return a.dist > b.dist; });
}

// The camera-facing and ground-lying quads: world sprites, blob shadows, lines and particles,
// ground sprites first, the rest back to front.
void Renderer::Impl::GatherEffects(const FrameScene& f, CameraView& v) {
  CpuTimer t{&stats.prepareMs};
  std::vector<FxVertex>& fxv = v.fxv;
  std::vector<FxBatch>& batches = v.batches;
  fxv.clear();
  batches.clear();
  const Vec3 camPos = v.camPos, camFwd = v.camFwd, camRight = v.camRight, camUp = v.camUp;
  Frustum fr(v.vp);

  // World sprites.
  for (WorldSprite* s : WorldSprite::All()) {
    Object& o = s->Obj();
    if (!v.Visible(o)) continue;
    Vec3 c = o.Position(), sc = o.LossyScale();
    Vec3 ax, ay;
    bool flat = s->facing == SpriteFacing::Flat;
    if (flat) {
      ax = o.Right() * (s->size.x * 0.5f * sc.x);
      ay = o.Forward() * (s->size.y * 0.5f * sc.z);
    } else {
      ax = camRight * (s->size.x * 0.5f * sc.x);
      ay = camUp * (s->size.y * 0.5f * sc.y);
    }
    if (!fr.Sphere(c, ax.Length() + ay.Length())) continue;
    FxBatch b;
    b.first = int(fxv.size());
    Vec3 p[4] = {c - ax + ay, c + ax + ay, c + ax - ay, c - ax - ay};
    PushQuad(fxv, p, s->color, s->color, s->color, s->color);
    b.count = 6;
    b.texture = s->texture ? GlTextureFor(s->texture) : whiteTex;
    if (!b.texture) b.texture = whiteTex;  // unknown or released id
    b.additive = s->additive;
    b.flat = flat;
    b.order = s->sortOrder;
    b.dist = Dot(c - camPos, camFwd);
    batches.push_back(b);
  }
  // Blob shadows, drawn with the ground sprites.
  for (BlobShadow* b : BlobShadow::All()) {
    Object& o = b->Obj();
    if (!v.Visible(o)) continue;
    Vec3 p = o.Position();
    float height = p.y - b->groundY;
    if (height < -0.3f) continue;  // fallen below the ground (into the water)
    float k = 1.0f - Clamp01(height / std::max(0.01f, b->fadeHeight));
    float r = b->radius * (0.6f + 0.4f * k);
    Vec3 c{p.x, b->groundY + 0.02f, p.z};
    if (!fr.Sphere(c, r * 1.5f)) continue;
    FxBatch fb;
    fb.first = int(fxv.size());
    Vec3 ax{r, 0, 0}, ay{0, 0, r};
    Vec3 q[4] = {c - ax + ay, c + ax + ay, c + ax - ay, c - ax - ay};
    Color col(0.05f, 0.08f, 0.15f, b->opacity * k);
    PushQuad(fxv, q, col, col, col, col);
    fb.count = 6;
    fb.texture = GlTextureFor(BuiltinTextures::SoftDot().id);
    if (!fb.texture) fb.texture = whiteTex;
    fb.flat = true;
    fb.order = -1000;  // under rings and markers
    batches.push_back(fb);
  }
  for (const GroundBlob& gb : f.groundBlobs) {
    if (!(v.mask & (1u << (gb.layer & 31))) || !fr.Sphere(gb.centre, gb.radius * 1.5f)) continue;
    FxBatch fb;
    fb.first = int(fxv.size());
    Vec3 ax{gb.radius, 0, 0}, ay{0, 0, gb.radius};
    Vec3 q[4] = {gb.centre - ax + ay, gb.centre + ax + ay, gb.centre + ax - ay, gb.centre - ax - ay};
    Color col(0.05f, 0.08f, 0.15f, gb.opacity);
    PushQuad(fxv, q, col, col, col, col);
    fb.count = 6;
    fb.texture = GlTextureFor(BuiltinTextures::SoftDot().id);
    if (!fb.texture) fb.texture = whiteTex;
    fb.flat = true;
    fb.order = -1000;
    batches.push_back(fb);
  }
  // Lines.
  for (LineRenderer* l : LineRenderer::All()) {
    Object& o = l->Obj();
    if (!v.Visible(o)) continue;
    Vec3 a = l->useWorldSpace ? l->start : o.TransformPoint(l->start);
    Vec3 e = l->useWorldSpace ? l->end : o.TransformPoint(l->end);
    Vec3 dir = e - a;
    if (dir.LengthSq() < 1e-10f) continue;
    Vec3 mid = (a + e) * 0.5f;
    Vec3 side = Cross(dir, mid - camPos).Normalized();
    if (side.LengthSq() == 0) side = camRight;
    Vec3 sa = side * (l->startWidth * 0.5f), se = side * (l->endWidth * 0.5f);
    FxBatch b;
    b.first = int(fxv.size());
    Vec3 p[4] = {a - sa, a + sa, e + se, e - se};
    PushQuad(fxv, p, l->startColor, l->startColor, l->endColor, l->endColor);
    b.count = 6;
    b.texture = l->texture ? GlTextureFor(l->texture) : whiteTex;
    if (!b.texture) b.texture = whiteTex;
    b.dist = Dot(mid - camPos, camFwd);
    batches.push_back(b);
  }
  // Particles.
  std::vector<std::pair<float, const ParticleSystem::Particle*>> order;
  for (ParticleSystem* ps : ParticleSystem::All()) {
    const auto& parts = ps->State().particles;
    if (parts.empty() || !v.Visible(ps->Obj())) continue;
    const Mat4& m = ps->Obj().WorldMatrix();
    float scale = ps->worldSpace ? 1.0f : MaxScale(m);
    order.clear();
    Vec3 centre;
    for (const auto& p : parts) {
      Vec3 w = ps->worldSpace ? p.pos : m.TransformPoint(p.pos);
      centre += w;
      order.push_back({Dot(w - camPos, camFwd), &p});
    }
    centre = centre / float(parts.size());
    if (!ps->additive)
      std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    FxBatch b;
    b.first = int(fxv.size());
    for (auto& [d, pp] : order) {
      const auto& p = *pp;
      if (d < v.cam->nearClip) continue;
      float t = Clamp01(p.age / p.life);
      float size = LerpUnclamped(ps->sizeStart, ps->sizeEnd, t) * p.size * scale * 0.5f;
      if (size <= 0) continue;
      Color c = ps->color.At(t) * p.tint;
      Vec3 w = ps->worldSpace ? p.pos : m.TransformPoint(p.pos);
      Vec3 ax, ay;
      Vec3 vel = ps->worldSpace ? p.vel : m.TransformDirection(p.vel);
      if (ps->stretch && vel.LengthSq() > 1e-4f) {
        Vec3 along = ProjectOnPlane(vel, camFwd);
        float len = along.Length();
        along = along.Normalized();
        ay = along * (size + len * 0.06f);
        ax = Cross(camFwd, along).Normalized() * size * 0.5f;
      } else {
        float cs = std::cos(p.angle), sn = std::sin(p.angle);
        ax = (camRight * cs + camUp * sn) * size;
        ay = (camUp * cs - camRight * sn) * size;
      }
      Vec3 q[4] = {w - ax + ay, w + ax + ay, w + ax - ay, w - ax - ay};
      PushQuad(fxv, q, c, c, c, c);
      ++stats.particles;
    }
    b.count = int(fxv.size()) - b.first;
    if (b.count == 0) continue;
    b.texture = GlTextureFor(ps->texture ? ps->texture : BuiltinTextures::SoftDot().id);
    if (!b.texture) b.texture = whiteTex;
    b.additive = ps->additive;
    b.dist = Dot(centre - camPos, camFwd);
    batches.push_back(b);
  }
  std::stable_sort(batches.begin(), batches.end(), [](const FxBatch& a, const FxBatch& b) {
    if (a.flat != b.flat) return a.flat;        // ground sprites under everything else
    if (a.flat) return a.order < b.order;
    return a.dist > b.dist;
  });
}

// The instance data of the camera's static meshes, uploaded once: equal meshes grouped into
// runs, the groups ordered by their nearest member (still roughly front to back).
void Renderer::Impl::PrepareInstances(CameraView& v) {
  v.inst.clear();
  v.opaqueRuns.clear();
  v.transparentOrder.clear();
  {
    CpuTimer t{&stats.prepareMs};
    std::vector<const MeshItem*> statics;
    for (const MeshItem& it : v.opaque) if (!it.skinned) statics.push_back(&it);
    auto same = [](const MeshItem* a, const MeshItem* b) {
      return a->gpu == b->gpu && a->texture == b->texture && a->unlit == b->unlit && a->doubleSided == b->doubleSided;
    };
    std::vector<bool> used(statics.size(), false);
    for (size_t i = 0; i < statics.size(); ++i) {
      if (used[i]) continue;
      CameraView::Run run{statics[i], v.inst.size(), 0};
      for (size_t j = i; j < statics.size(); ++j) {
        if (used[j] || !same(statics[i], statics[j])) continue;
        used[j] = true;
        v.inst.push_back(MakeInstance(statics[j]->model, statics[j]->color, statics[j]->emissive));
        ++run.count;
      }
      v.opaqueRuns.push_back(run);
    }
    for (const MeshItem& it : v.transparent) {
      v.transparentOrder.push_back({&it, v.inst.size()});
      if (!it.skinned) v.inst.push_back(MakeInstance(it.model, it.color, it.emissive));
    }
  }
  if (!v.inst.empty()) Upload(instVbo, v.inst);
}

// The camera, light, ambient, shadow and fog uniforms of a scene program, which is left in use.
void Renderer::Impl::SceneUniforms(Program& p, const FrameScene& f, const CameraView& v) {
  const SceneLight& L = f.L;
  glUseProgram(p.id);
  glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, v.vp.m);
  glUniformMatrix4fv(p["uShadowMat"], 1, GL_FALSE, L.shadowVP.m);
  glUniform3f(p["uLightDir"], L.toSun.x, L.toSun.y, L.toSun.z);
  glUniform3f(p["uLightColor"], L.sunColor.x, L.sunColor.y, L.sunColor.z);
  glUniform3f(p["uSkyAmbient"], L.sky.x, L.sky.y, L.sky.z);
  glUniform3f(p["uGroundAmbient"], L.ground.x, L.ground.y, L.ground.z);
  glUniform1f(p["uShadowStrength"], L.shadowStrength);
  float texel = L.shadows ? 1.0f / float(shadowSize) : 0.0f;
  glUniform2f(p["uShadowTexel"], texel, texel);
  glUniform3f(p["uCamPos"], v.camPos.x, v.camPos.y, v.camPos.z);
  glUniform3f(p["uFogColor"], L.fogColor.x, L.fogColor.y, L.fogColor.z);
  glUniform2f(p["uFogRange"], L.fogStart, L.fogInv);
}

void Renderer::Impl::MeshLook(Program& p, const MeshItem& it) {
  glUniform1i(p["uUseTex"], it.texture ? 1 : 0);
  glUniform1i(p["uUnlit"], it.unlit ? 1 : 0);
  // Unit 0 always holds a texture of our choosing, never one an effect left behind.
  glBindTexture(GL_TEXTURE_2D, it.texture ? it.texture : whiteTex);
}

void Renderer::Impl::DrawStatic(const MeshItem& it, size_t instance, size_t count) {
  MeshLook(Shade().lit, it);
  if (it.doubleSided) glDisable(GL_CULL_FACE);
  glBindVertexArray(it.gpu->vao);
  BindInstances(instVbo, instance);
  glDrawElementsInstanced(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
  if (it.doubleSided) glEnable(GL_CULL_FACE);
  ++stats.drawCalls;
  stats.triangles += it.gpu->indexCount / 3 * int(count);
}

void Renderer::Impl::DrawSkinned(const MeshItem& it) {
  Program& p = Shade().litSkinned;
  glUniform1i(p["uBoneBase"], it.boneBase);
  glUniform1i(p["uBoneCount"], it.boneCount);
  glUniform4f(p["uColor"], it.color.r, it.color.g, it.color.b, it.color.a);
  glUniform3f(p["uEmissive"], it.emissive.r, it.emissive.g, it.emissive.b);
  MeshLook(p, it);
  if (it.doubleSided) glDisable(GL_CULL_FACE);
  glBindVertexArray(it.gpu->vao);
  glDrawElements(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  if (it.doubleSided) glEnable(GL_CULL_FACE);
  ++stats.drawCalls;
  stats.triangles += it.gpu->indexCount / 3;
}

// Opaque meshes, front to back: the static runs instanced, then the skinned ones.
void Renderer::Impl::DrawOpaque(const FrameScene& f, const CameraView& v) {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(v.flip ? GL_CCW : GL_CW);
  if (!v.opaqueRuns.empty()) {
    SceneUniforms(Shade().lit, f, v);
    for (const CameraView::Run& r : v.opaqueRuns) DrawStatic(*r.first, r.instance, r.count);
  }
  bool anySkinned = false;
  for (const MeshItem& it : v.opaque) anySkinned = anySkinned || it.skinned;
  if (anySkinned) {
    SceneUniforms(Shade().litSkinned, f, v);
    for (const MeshItem& it : v.opaque) if (it.skinned) DrawSkinned(it);
  }
}

// Every visible water surface: a grid waved in the vertex shader, with foam rings.
void Renderer::Impl::DrawWater(Engine& eng, const FrameScene& f, const CameraView& v) {
  const SceneLight& L = f.L;
  for (WaterSurface* w : WaterSurface::All()) {
    if (!v.Visible(w->Obj())) continue;
    int res = std::clamp(w->resolution, 2, 256);
    auto key = std::make_pair(res, int(w->size * 100));
    auto& grid = waterGrids[key];
    if (!grid) grid = MakePlane(w->size, w->size, res);
    const GpuMesh* g = meshes.Get(grid);
    if (!g) continue;
    Program& water = w->receiveShadows && L.shadows ? Shade().waterShadowed : Shade().water;
    SceneUniforms(water, f, v);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    Mat4 model = Mat4::Translate(w->Obj().Position());
    glUniformMatrix4fv(water["uModel"], 1, GL_FALSE, model.m);
    glUniform1f(water["uTime"], float(std::fmod(eng.GetTime().unscaledTime, 3600.0)));
    float k = 2.0f * kPi / std::max(0.1f, w->waveLength);
    glUniform3f(water["uWave"], w->waveHeight, k, w->waveSpeed);
    Vec3 deep = {w->deepColor.r, w->deepColor.g, w->deepColor.b};
    Vec3 sh = {w->shallowColor.r, w->shallowColor.g, w->shallowColor.b};
    glUniform3f(water["uDeep"], deep.x, deep.y, deep.z);
    glUniform3f(water["uShallow"], sh.x, sh.y, sh.z);
    glUniform3f(water["uFoam"], w->foamColor.r, w->foamColor.g, w->foamColor.b);
    glUniform3f(water["uSkyTop"], L.skyZenith.r, L.skyZenith.g, L.skyZenith.b);
    glUniform3f(water["uSkyHorizon"], L.skyHorizon.r, L.skyHorizon.g, L.skyHorizon.b);
    float circles[32] = {};
    int n = int(std::min<size_t>(8, w->foam.size()));
    for (int i = 0; i < n; ++i) {
      circles[i * 4] = w->foam[size_t(i)].x;
      circles[i * 4 + 1] = w->foam[size_t(i)].z;
      circles[i * 4 + 2] = w->foam[size_t(i)].radius;
      circles[i * 4 + 3] = std::max(0.05f, w->foamWidth);
    }
    glUniform1i(water["uFoamCount"], n);
    glUniform4fv(water["uFoamCircles"], 8, circles);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += g->indexCount / 3;
  }
}

// True when the camera sees nothing past the water: every corner of its view reaches below the
// water's lowest trough inside the water's square, so the surface covers the whole view (the
// view's rays meet the plane in a convex patch spanned by the corners' hits). The sky, drawn
// behind everything, would then not show a pixel; a round's camera looking down at the arena
// is such a view, and skipping the full-screen sky there is a large saving on a software
// rasteriser.
namespace {
bool WaterHidesSky(const CameraView& v) {
  Mat4 inv = v.vp.Inverse();
  auto at = [&](float x, float y, float z) {
    Vec4 p = inv * Vec4{x, y, z, 1};
    return Vec3{p.x / p.w, p.y / p.w, p.z / p.w};
  };
  for (WaterSurface* w : WaterSurface::All()) {
    if (!v.Visible(w->Obj())) continue;
    Vec3 c = w->Obj().Position();
    float swell = std::fabs(w->waveHeight) * 1.75f;  // the waves' reach above and below rest
    float half = w->size * 0.5f - 1.0f;
    bool covers = true;
    for (int k = 0; k < 4 && covers; ++k) {
      Vec3 n = at(k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f, -1.0f);
      Vec3 fa = at(k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f, 1.0f);
      if (!(n.y > c.y + swell && fa.y < c.y - swell)) {
        covers = false;
        break;
      }
      for (float level : {c.y + swell, c.y - swell}) {
        Vec3 hit = n + (fa - n) * ((n.y - level) / (n.y - fa.y));
        covers = covers && std::fabs(hit.x - c.x) < half && std::fabs(hit.z - c.z) < half;
      }
    }
    if (covers) return true;
  }
  return false;
}
}  // namespace

// The sky, behind everything drawn so far: one full-screen triangle at the far plane.
void Renderer::Impl::DrawSky(const FrameScene& f, const CameraView& v) {
  const Camera* cam = v.cam;
  if (cam->clear != CameraClear::Sky || !f.skyDome) return;
  if (WaterHidesSky(v)) return;
  glUseProgram(sky.id);
  Mat4 r = Mat4::Rotate(cam->Obj().Rotation());
  float rm[9];
  Mat3FromMat4(r, rm);
  glUniformMatrix3fv(sky["uCamRot"], 1, GL_FALSE, rm);
  float th = std::tan(Clamp(cam->fieldOfView, 1.0f, 170.0f) * kDeg2Rad * 0.5f);
  glUniform2f(sky["uTanHalf"], th * v.aspect, th);
  glUniform1f(sky["uFlipY"], v.flip ? -1.0f : 1.0f);
  const SkyDome& s = *f.skyDome;
  glUniform3f(sky["uZenith"], s.zenithColor.r, s.zenithColor.g, s.zenithColor.b);
  glUniform3f(sky["uHorizon"], s.horizonColor.r, s.horizonColor.g, s.horizonColor.b);
  glUniform3f(sky["uBelow"], s.groundColor.r, s.groundColor.g, s.groundColor.b);
  glUniform3f(sky["uCloud"], s.cloudColor.r, s.cloudColor.g, s.cloudColor.b);
  glUniform1f(sky["uCloudAmount"], Clamp01(s.cloudAmount));
  glUniform1f(sky["uRotation"], s.rotation * kDeg2Rad);
  glUniform3f(sky["uSunDir"], f.L.toSun.x, f.L.toSun.y, f.L.toSun.z);
  Vec3 sunDisplay = f.light ? Vec3{f.light->color.r, f.light->color.g, f.light->color.b} : Vec3{1, 1, 1};
  glUniform3f(sky["uSunColor"], sunDisplay.x, sunDisplay.y, sunDisplay.z);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Transparent meshes back to front, blended over the scene without writing depth (the blending
// stays on for the effects after them).
void Renderer::Impl::DrawTransparent(const FrameScene& f, const CameraView& v) {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (v.transparent.empty()) return;
  Shading& sh = Shade();
  SceneUniforms(sh.litSkinned, f, v);
  SceneUniforms(sh.lit, f, v);
  Program* current = &sh.lit;
  for (auto& [it, instance] : v.transparentOrder) {
    Program* want = it->skinned ? &sh.litSkinned : &sh.lit;
    if (want != current) { glUseProgram(want->id); current = want; }
    if (it->skinned) DrawSkinned(*it);
    else DrawStatic(*it, instance, 1);
  }
}

// The effect quads in their batches (ground sprites first, then back to front); ends the
// camera's blending.
void Renderer::Impl::DrawEffects(const CameraView& v) {
  if (!v.fxv.empty()) {
    glDisable(GL_CULL_FACE);
    glUseProgram(fx.id);
    glUniformMatrix4fv(fx["uViewProj"], 1, GL_FALSE, v.vp.m);
    glBindVertexArray(fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.fxv.size() * sizeof(FxVertex)), v.fxv.data(), GL_STREAM_DRAW);
    for (const FxBatch& b : v.batches) {
      if (b.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      if (b.flat) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
      }
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
      if (b.flat) glDisable(GL_POLYGON_OFFSET_FILL);
      ++stats.drawCalls;
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The scaled scene buffer goes up to the window, the frame's figures are noted, and a window no
// camera cleared starts from a calm colour.
void Renderer::Impl::ShowScene(const FrameScene& f) {
  if (f.scaled) {
    // Drawn up as one textured quad with the UI's program rather than by glBlitFramebuffer: on a
    // software rasteriser (llvmpipe) a scaling blit compiles shaders of its own at the first frame,
    // tens of milliseconds of start-up, where this quad reuses the program the UI needs anyway.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(ui.id);
    glUniform2f(ui["uScreen"], float(width), float(height));
    const float w = float(width), h = float(height);
    // The scene buffer's rows run bottom to top: its top edge (v = 1) is the window's top.
    const UiVertex quad[4] = {{{0, 0}, {0, 1}, Color::White()},
                              {{w, 0}, {1, 1}, Color::White()},
                              {{w, h}, {1, 0}, Color::White()},
                              {{0, h}, {0, 0}, Color::White()}};
    const uint32_t index[6] = {0, 1, 2, 0, 2, 3};
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof quad), quad, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof index), index, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    ++stats.drawCalls;
  }
  stats.renderScale = f.scaled ? renderScale : 1.0f;
  stats.qualityLevel = governor.Level();
  stats.qualityLevels = governor.Levels();
  stats.cheapShading = &Shade() == &cheapShading;
  stats.adaptive = adapts && !governor.Pinned();
  stats.frameAverageMs = governor.AverageMs();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  if (!f.screenCleared) {
    // No window camera cleared this frame: start from a calm colour rather than old pixels.
    glClearColor(0.13f, 0.16f, 0.22f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

// The frame's UI draw list over everything, in its order, each command clipped to its rect.
void Renderer::Impl::DrawUi(Engine& eng) {
  UiDrawList& list = FrameUiDrawList(eng);
  if (!list.Commands().empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.id);
    glUniform2f(ui["uScreen"], float(width), float(height));
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.Vertices().size() * sizeof(UiVertex)), list.Vertices().data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.Indices().size() * sizeof(uint32_t)), list.Indices().data(),
                 GL_STREAM_DRAW);
    for (const UiDrawCmd& c : list.Commands()) {
      if (c.indexCount == 0) continue;
      if (c.clip) {
        int x0 = int(std::floor(c.clipX)), y0 = int(std::floor(c.clipY));
        int x1 = int(std::ceil(c.clipX + c.clipW)), y1 = int(std::ceil(c.clipY + c.clipH));
        if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, height - y1, x1 - x0, y1 - y0);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      GLuint tex = c.texture ? GlTextureFor(c.texture) : whiteTex;
      glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex);
      glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(uintptr_t(c.firstIndex) * sizeof(uint32_t)));
      ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }
  list.Clear();
  glBindVertexArray(0);
}

// The first GL error of the run is logged once; later ones would repeat it every frame.
void Renderer::Impl::ReportGlError(Engine& eng) {
  if (GLenum err = glGetError(); err != GL_NO_ERROR && !reportedGlError) {
    LogWarn("render", "GL error 0x", std::hex, err, " in frame ", std::dec, eng.GetTime().frame);
    reportedGlError = true;
  }
}

}  // namespace sb
