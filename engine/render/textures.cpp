// Textures: ids for the UI and effects, GL textures when a context exists.
//
// The table of textures is the current engine's (its module state), gone with it. A texture keeps
// its image on the CPU side until it is uploaded, so a texture made before the window opened (or
// while headless) uploads on first use. Once uploaded the GL texture is the only copy (the UI's
// pictures and the glyph atlas come to several megabytes); it is read back when a caller asks for
// the image and before a context goes away, so a new context (tests open several renderers) can
// upload it again: a GL name is only used in the context that made it. Without a context only ids
// and sizes exist, which is all layout and tests need.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/core/core.h"
#include "engine/render/effects.h"
#include "engine/render/gl_api.h"
#include "engine/render/render_internal.h"

namespace sb {
namespace {

struct TexRec {
  uint32_t gl = 0;
  uint64_t glContext = 0;  // the context `gl` belongs to
  int width = 0, height = 0;
  bool smooth = true;
  bool renderTarget = false;
  bool dirty = true;  // the image changed since the last upload
  bool gpuOnly = false;  // the image was let go after its upload; GL holds the picture
  int glWidth = 0, glHeight = 0;  // the size of the uploaded picture
  ImageData image;
  std::function<ImageData()> draw;  // set while the picture waits for its first use
};

struct TexTable {
  std::unordered_map<uint32_t, TexRec> recs;
  std::unordered_map<const ImageData*, std::pair<std::weak_ptr<ImageData>, uint32_t>> byImage;
  TextureHandle softDot, ring, disc, square;  // the built-in effect textures, made on first use
};

TexTable& Table() { return Engine::Current().ModuleState<TexTable>(); }

// Ids are unique in the process, not only in one engine: a handle kept past its engine never
// names a texture of another.
uint32_t NewId() {
  static std::atomic<uint32_t> next{1};
  return next++;
}

// The record's GL name when it was made in the current context.
uint32_t LiveGl(TexRec& r) {
  if (r.gl && r.glContext != gl::Context()) r.gl = 0;  // that context is gone, and its names
  return r.gl;
}

bool ValidImage(const ImageData& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() >= size_t(image.width) * size_t(image.height) * 4;
}

// Draws a picture that waited for its first use.
void Realize(TexRec& r) {
  if (!r.draw) return;
  std::function<ImageData()> draw = std::move(r.draw);
  r.draw = nullptr;
  ImageData image = draw();
  if (ValidImage(image) && image.width == r.width && image.height == r.height) {
    r.image = std::move(image);
  } else {
    LogWarn("render", "texture picture ", image.width, "x", image.height, " does not fill its ", r.width, "x",
            r.height, "; using white");
    r.image = ImageData{1, 1, {255, 255, 255, 255}};
  }
  r.dirty = true;
}

// Reads an uploaded picture back from GL into the record's image (level 0, as uploaded).
bool ReadBack(TexRec& r) {
  using namespace gl;
  if (!r.gpuOnly) return true;
  if (!r.gl || !gl::Available()) return false;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, r.gl, 0);
  ImageData image{r.glWidth, r.glHeight, std::vector<uint8_t>(size_t(r.glWidth) * size_t(r.glHeight) * 4)};
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, r.glWidth, r.glHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glDeleteFramebuffers(1, &fbo);
  if (!ok) return false;
  r.image = std::move(image);
  r.gpuOnly = false;
  return true;
}

// The next mipmap level of `src`: each texel the average of the 2x2 block above it (a level of
// odd size folds its last row or column in twice), as glGenerateMipmap's box filter.
ImageData HalfSize(const ImageData& src) {
  ImageData dst;
  dst.width = std::max(1, src.width / 2);
  dst.height = std::max(1, src.height / 2);
  dst.rgba.resize(size_t(dst.width) * size_t(dst.height) * 4);
  for (int y = 0; y < dst.height; ++y) {
    const int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
    for (int x = 0; x < dst.width; ++x) {
      const int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
      const uint8_t* a = &src.rgba[(size_t(y0) * src.width + x0) * 4];
      const uint8_t* b = &src.rgba[(size_t(y0) * src.width + x1) * 4];
      const uint8_t* c = &src.rgba[(size_t(y1) * src.width + x0) * 4];
      const uint8_t* d = &src.rgba[(size_t(y1) * src.width + x1) * 4];
      uint8_t* o = &dst.rgba[(size_t(y) * dst.width + x) * 4];
      for (int k = 0; k < 4; ++k) o[k] = uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
  return dst;
}

// Every mipmap level below the image's own, made here rather than by glGenerateMipmap: a
// software rasteriser (llvmpipe) compiles blit shaders for its mipmap passes, tens of
// milliseconds at start-up for what a box filter does in well under one.
void UploadMipmaps(const ImageData& image) {
  using namespace gl;
  ImageData level = HalfSize(image);
  for (int i = 1;; ++i) {
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
    if (level.width == 1 && level.height == 1) break;
    level = HalfSize(level);
  }
}

void Upload(TexRec& r) {
  using namespace gl;
  Realize(r);
  if (!gl::Available()) return;
  if (r.gpuOnly && !r.renderTarget) {
    // Only reachable when a read-back failed as a context went: the picture is gone.
    LogWarn("render", "texture ", r.glWidth, "x", r.glHeight, " lost with its context; using white");
    r.image = ImageData{1, 1, {255, 255, 255, 255}};
    r.gpuOnly = false;
  }
  if (!LiveGl(r)) {
    glGenTextures(1, &r.gl);
    r.glContext = gl::Context();
  }
  glBindTexture(GL_TEXTURE_2D, r.gl);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (r.renderTarget) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, r.width, r.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, r.image.width, r.image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 r.image.rgba.data());
    r.glWidth = r.image.width;
    r.glHeight = r.image.height;
    if (r.smooth) {
      if (r.image.width > 1 || r.image.height > 1) UploadMipmaps(r.image);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  r.dirty = false;
  if (!r.renderTarget) {
    r.image = ImageData{};  // GL has it now
    r.gpuOnly = true;
  }
}

}  // namespace

TextureHandle Textures::Create(const ImageData& image, bool smooth) {
  TexTable& t = Table();
  uint32_t id = NewId();
  TexRec& r = t.recs[id];
  r.smooth = smooth;
  if (ValidImage(image)) {
    r.image = image;
  } else {
    LogWarn("render", "texture image ", image.width, "x", image.height, " is empty or short; using white");
    r.image = ImageData{1, 1, {255, 255, 255, 255}};
  }
  r.width = image.width;
  r.height = image.height;
  // Uploaded when first drawn (GlTextureFor), so pictures of screens not shown yet cost nothing
  // at start-up.
  return TextureHandle{id, image.width, image.height};
}

TextureHandle Textures::CreateOnFirstUse(int width, int height, std::function<ImageData()> draw, bool smooth) {
  if (width <= 0 || height <= 0 || !draw) return Create(ImageData{}, smooth);  // logs, white
  TexTable& t = Table();
  uint32_t id = NewId();
  TexRec& r = t.recs[id];
  r.smooth = smooth;
  r.width = width;
  r.height = height;
  r.draw = std::move(draw);
  return TextureHandle{id, width, height};
}

const ImageData* Textures::Image(const TextureHandle& tex) {
  auto it = Table().recs.find(tex.id);
  if (it == Table().recs.end() || it->second.renderTarget) return nullptr;
  Realize(it->second);
  if (!ReadBack(it->second)) return nullptr;
  return &it->second.image;
}

void Textures::Update(TextureHandle& tex, ImageData image) {
  auto it = Table().recs.find(tex.id);
  if (it == Table().recs.end() || it->second.renderTarget) return;
  if (!ValidImage(image)) {
    LogWarn("render", "texture update ", image.width, "x", image.height, " is empty or short; ignored");
    return;
  }
  TexRec& r = it->second;
  r.draw = nullptr;
  r.width = image.width;
  r.height = image.height;
  tex.width = image.width;
  tex.height = image.height;
  r.image = std::move(image);
  r.gpuOnly = false;
  r.dirty = true;
}

void Textures::Release(TextureHandle& tex) {
  auto it = Table().recs.find(tex.id);
  if (it != Table().recs.end()) {
    if (LiveGl(it->second) && gl::Available()) gl::glDeleteTextures(1, &it->second.gl);
    Table().recs.erase(it);
  }
  tex = TextureHandle{};
}

uint32_t CreateRenderTargetTexture(int width, int height) {
  TexTable& t = Table();
  uint32_t id = NewId();
  TexRec& r = t.recs[id];
  r.renderTarget = true;
  r.width = width;
  r.height = height;
  return id;
}

uint32_t GlTextureFor(uint32_t id) {
  auto it = Table().recs.find(id);
  if (it == Table().recs.end() || !gl::Available()) return 0;
  TexRec& r = it->second;
  if (r.renderTarget) return LiveGl(r);  // drawn by its camera; 0 until then
  if (!LiveGl(r) || r.dirty) Upload(r);
  return r.gl;
}

uint32_t GlRenderTargetFor(uint32_t id, int width, int height) {
  auto it = Table().recs.find(id);
  if (it == Table().recs.end() || !gl::Available()) return 0;
  TexRec& r = it->second;
  if (!LiveGl(r) || r.width != width || r.height != height) {
    r.width = width;
    r.height = height;
    Upload(r);
  }
  return r.gl;
}

bool TextureExists(uint32_t id) { return Table().recs.count(id) != 0; }

void TexturesContextLost() {
  if (!Engine::HasCurrent()) return;  // the table went with its engine
  for (auto& [id, r] : Table().recs) {
    ReadBack(r);  // while the context still stands
    r.gl = 0;
    r.dirty = true;
  }
}

uint32_t GlTextureForImage(const std::shared_ptr<ImageData>& image) {
  if (!image) return 0;
  TexTable& t = Table();
  auto it = t.byImage.find(image.get());
  if (it != t.byImage.end()) {
    auto& [weak, id] = it->second;
    if (!weak.owner_before(image) && !image.owner_before(weak) && t.recs.count(id)) return GlTextureFor(id);
    TextureHandle old{id, 0, 0};
    Textures::Release(old);
    t.byImage.erase(it);
  }
  TextureHandle h = Textures::Create(*image, true);
  t.byImage[image.get()] = {image, h.id};
  return GlTextureFor(h.id);
}

void CollectImageTextures() {
  TexTable& t = Table();
  for (auto it = t.byImage.begin(); it != t.byImage.end();) {
    if (!it->second.first.expired()) {
      ++it;
      continue;
    }
    TextureHandle old{it->second.second, 0, 0};
    Textures::Release(old);
    it = t.byImage.erase(it);
  }
}

void CountTextures(RenderMemory* out) {
  if (!Engine::HasCurrent()) return;
  for (auto& [id, r] : Table().recs) {
    ++out->textures;
    out->textureCpuBytes += int64_t(r.image.rgba.capacity());
    if (!LiveGl(r)) continue;
    ++out->glTextures;
    int64_t level = int64_t(r.width) * r.height * 4;
    out->glTextureBytes += !r.renderTarget && r.smooth ? level * 4 / 3 : level;  // a mip chain adds a third
  }
}

// ---- built-in effect textures ----------------------------------------------------------------

namespace {

// A white image whose alpha is `alpha(distance from centre in 0..1 of the radius)`.
template <class F>
TextureHandle RadialTexture(int size, F alpha) {
  ImageData img{size, size, std::vector<uint8_t>(size_t(size) * size * 4, 255)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
      float a = Clamp01(alpha(std::sqrt(dx * dx + dy * dy), 2.0f / size));
      img.rgba[(size_t(y) * size + x) * 4 + 3] = uint8_t(std::lround(a * 255.0f));
    }
  return Textures::Create(img, true);
}

}  // namespace

namespace BuiltinTextures {

// Made once for each engine (in its texture table), on first use.
TextureHandle SoftDot() {
  TextureHandle& t = Table().softDot;
  if (!t) t = RadialTexture(64, [](float d, float) {
    float v = Clamp01(1.0f - d);
    return v * v * (3.0f - 2.0f * v);
  });
  return t;
}

TextureHandle Ring() {
  TextureHandle& t = Table().ring;
  if (!t) t = RadialTexture(128, [](float d, float px) {
    float outer = Clamp01((0.96f - d) / px);
    float inner = Clamp01((d - 0.74f) / px);
    float glow = Clamp01(1.0f - std::fabs(d - 0.85f) / 0.25f) * 0.35f;
    return std::max(outer * inner, glow * outer);
  });
  return t;
}

TextureHandle Disc() {
  TextureHandle& t = Table().disc;
  if (!t) t = RadialTexture(128, [](float d, float px) { return Clamp01((0.98f - d) / px); });
  return t;
}

TextureHandle Square() {
  TextureHandle& t = Table().square;
  if (!t) t = Textures::Create(ImageData{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)}, true);
  return t;
}

}  // namespace BuiltinTextures

}  // namespace sb
