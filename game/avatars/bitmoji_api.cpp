/*
 * Builds the model service's addresses and the cache paths, and decides whether a model is fit to
 * wear. The addresses come from one run-wide settings object that Configure fills, so Configure
 * has to run first; until then the base is empty and no address is built. A file check reads,
 * imports and then applies the model check, and each stage hands back its reason as text, with an
 * empty string meaning fit.
 */
#include "game/avatars/bitmoji_api.h"

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb::game::avatars {

AvatarSettings& AvatarSettings::Get() {
  static AvatarSettings settings;
  return settings;
}

void AvatarSettings::Configure(std::string_view modelService, ReplyForm form) {
  AvatarSettings& s = Get();
  // Starting from a fresh object also restores the default timeouts and clears placeholderFetched
  // and pendingNotice. Each early return below therefore leaves the service empty rather than
  // keeping the previous one.
  s = AvatarSettings{};
  s.replyForm = form;
  std::string base(modelService);
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) return;
  if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0) {
    LogWarn("avatars", "the model service must be an http or https address; playing without one");
    return;
  }
  s.modelService = base;
}

bool IsSafeAvatarId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string UrlEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned so that one above 0x7F still gives table indexes from 0 to 15. For
  // example '/' is 0x2F and becomes "%2F".
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string GhostAvatarUrl() {
  const std::string& base = AvatarSettings::Get().modelService;
  return base.empty() ? std::string() : base + std::string(kGhostRoute);
}

std::optional<std::string> AuthenticatedAvatarUrl(std::string_view avatarId) {
  const std::string& base = AvatarSettings::Get().modelService;
  if (base.empty() || !IsSafeAvatarId(avatarId)) return std::nullopt;
  std::string route(kModelRoute);
  // The route constant must keep its "{0}", since replace throws when find returns npos. Id "ab-1"
  // gives "avatar_id=ab-1&lod=3".
  route.replace(route.find("{0}"), 3, UrlEncode(avatarId));
  return base + route;
}

std::string CachePath(std::string_view name) {
  // Only the two constant names are ever written; anything else is a programmer error.
  if (name != kGhostFile && name != kAuthenticatedFile) {
    LogError("avatars", "refusing a cache file name of its own");
    return {};
  }
  return Files::Join(Paths::Cache(), name);
}

std::string LocalBitmojiPath() { return Files::Join(Paths::Assets(), kLocalBitmoji); }
std::string LocalBitmojiLowPath() { return Files::Join(Paths::Assets(), kLocalBitmojiLow); }

std::string CheckAvatarModel(const ModelData& model) {
  int root = -1;
  for (int r : model.roots)
    if (model.nodes[size_t(r)].name == "RootNode") root = r;
  bool avatar = false;
  if (root >= 0)
    for (int c : model.nodes[size_t(root)].children) avatar = avatar || model.nodes[size_t(c)].name == "AVATAR";
  if (!avatar) return "no RootNode/AVATAR node";
  size_t primitives = 0;
  // Nodes with no mesh (negative index) or an index past the mesh table add nothing.
  for (const ModelNode& n : model.nodes)
    if (n.mesh >= 0 && size_t(n.mesh) < model.meshes.size()) primitives += model.meshes[size_t(n.mesh)].primitives.size();
  if (primitives == 0) return "nothing drawable";
  return {};
}

std::string CheckAvatarFile(const std::string& path) {
  ImportOptions options;
  std::string why;
  auto bytes = Files::ReadAll(path, options.limits.maxFileBytes, &why);
  if (!bytes) return why.empty() ? "cannot read the model" : why;
  std::string err;
  ModelPtr model = ImportGlb(bytes->data(), bytes->size(), &err, options);
  if (!model) return "not a usable model: " + err;
  return CheckAvatarModel(*model);
}

}  // namespace sb::game::avatars
