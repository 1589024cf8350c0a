// The built-in sprite set: PNGs the sprite generator wrote at build time, loaded on first use into
// the current engine (its textures are that engine's, as the store is).
// The generator also writes sprites.txt ("name width height left top right bottom" a line) with
// the 9-slice borders of the panels and buttons.
#include <stb_image.h>

#include <map>
#include <sstream>

#include "engine/ui/files.h"
#include "engine/ui/ui.h"

#ifndef SB_BUILD_ASSET_DIR
#define SB_BUILD_ASSET_DIR ""
#endif

namespace sb {
namespace {

// Reached through St(), so each engine has its own textures, folder and warnings. The transparent
// std::less<> lets a string_view be looked up without building a std::string.
struct Store {
  bool searched = false;
  std::string folder;
  // Failed lookups are kept here too, as untextured entries, so a missing file is tried once and
  // not on every call.
  std::map<std::string, Sprite, std::less<>> sprites;
  std::map<std::string, Sprite, std::less<>> borders;  // from sprites.txt
  std::map<std::string, bool, std::less<>> warned;
};

Store& St() { return Engine::Current().ModuleState<Store>(); }

void FindFolder() {
  Store& s = St();
  if (s.searched) return;
  // Set before the search, so a failed search is not repeated either; Clear leaves it set.
  s.searched = true;
  std::vector<std::string> candidates;
  if (std::string d = uifiles::Env("SB_ASSET_DIR"); !d.empty()) candidates.push_back(d + "/sprites");
  if (std::string d = uifiles::ExecutableDir(); !d.empty()) {
    candidates.push_back(d + "/assets/sprites");
    candidates.push_back(d + "/../assets/sprites");
    candidates.push_back(d + "/../../assets/sprites");
  }
  if (std::string d = uifiles::Env("SB_BUILD_DIR"); !d.empty()) candidates.push_back(d + "/assets/sprites");
  if (std::string(SB_BUILD_ASSET_DIR).size()) candidates.push_back(std::string(SB_BUILD_ASSET_DIR) + "/sprites");
  // The first candidate holding sprites.txt wins, so the order of the pushes above is the
  // priority.
  for (const std::string& c : candidates)
    if (uifiles::Exists(c + "/sprites.txt")) {
      s.folder = c;
      break;
    }
  if (s.folder.empty()) {
    LogWarn("ui", "built-in sprites not found (looked in $SB_ASSET_DIR/sprites and next to the "
                  "executable); images draw as plain shapes");
    return;
  }
  std::vector<uint8_t> index;
  uifiles::ReadBytes(s.folder + "/sprites.txt", &index);
  std::istringstream in(std::string(index.begin(), index.end()));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    Sprite sp;
    // A line lacking any of the seven fields is skipped. Get reads only the borders back; its size
    // comes from the decoded PNG.
    if (ls >> sp.name >> sp.size.x >> sp.size.y >> sp.borderL >> sp.borderT >> sp.borderR >> sp.borderB)
      s.borders[sp.name] = sp;
  }
}

// With no '/', '.' or capitals allowed, a name such as "../x" fails and cannot lead out of the
// folder.
bool ValidName(std::string_view n) {
  if (n.empty() || n.size() > 64) return false;
  for (char c : n)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

// The reference points into a std::map node, so later loads leave it valid, but Clear ends it.
const Sprite& Sprites::Get(std::string_view name) {
  Store& s = St();
  if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
  FindFolder();
  Sprite sp;
  sp.name = std::string(name);
  sp.size = {1, 1};
  // Names only ever pick a file inside the sprite folder.
  if (ValidName(name) && !s.folder.empty()) {
    std::vector<uint8_t> bytes;
    if (uifiles::ReadBytes(s.folder + "/" + std::string(name) + ".png", &bytes) && !bytes.empty()) {
      int w = 0, h = 0, n = 0;
      // The final 4 forces RGBA output whatever the file holds, which the w * h * 4 copy below
      // relies on.
      unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
      if (px) {
        ImageData img;
        img.width = w;
        img.height = h;
        img.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
        stbi_image_free(px);
        sp.texture = Textures::Create(img, true);
        sp.size = {float(w), float(h)};
        if (auto b = s.borders.find(name); b != s.borders.end()) {
          sp.borderL = b->second.borderL;
          sp.borderT = b->second.borderT;
          sp.borderR = b->second.borderR;
          sp.borderB = b->second.borderB;
        }
      }
    }
  }
  // The warned flags outlive Clear, so a reload does not log the same name twice. With no folder,
  // FindFolder has already warned.
  if (!sp.texture && !s.warned[sp.name]) {
    s.warned[sp.name] = true;
    if (!s.folder.empty()) LogWarn("ui", "sprite '", sp.name, "' not found; drawing it plain white");
  }
  return s.sprites.emplace(sp.name, sp).first->second;
}

// Loads and caches the sprite as a side effect, and may log the warning.
bool Sprites::Has(std::string_view name) { return Get(name).texture.id != 0; }

std::string Sprites::Folder() {
  FindFolder();
  return St().folder;
}

void Sprites::Clear() {
  Store& s = St();
  // Textures of sprites registered through Put are released here as well.
  for (auto& [n, sp] : s.sprites)
    if (sp.texture) Textures::Release(sp.texture);
  s.sprites.clear();
}

// Get checks the map first, so this overrides a built-in sprite or an earlier miss of the same
// name.
void Sprites::Put(const Sprite& sprite) { St().sprites[sprite.name] = sprite; }

}  // namespace sb
