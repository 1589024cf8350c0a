// Placeholder implementations until the GL renderer lands: textures get ids and sizes only and
// there is no camera to project through.
#include "engine/render/ui_draw.h"

namespace sb {
namespace {
uint32_t g_nextTexture = 1;
}
TextureHandle Textures::Create(const ImageData& image, bool) {
  return TextureHandle{g_nextTexture++, image.width, image.height};
}
void Textures::Update(TextureHandle& tex, const ImageData& image) {
  tex.width = image.width;
  tex.height = image.height;
}
void Textures::Release(TextureHandle& tex) { tex = TextureHandle{}; }
bool WorldToScreen(Vec3, Vec2*, float*) { return false; }
}  // namespace sb
