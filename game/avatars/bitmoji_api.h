// What the avatar code knows of the outside: the model service's addresses, the cache files, the
// settings the runner gives, and the check every model passes before it is cached or installed.
//
// The model service is set by the runner (--model-service URL). Without one nothing is asked of
// the network: the placeholder is the model that ships with the game. Addresses are built here
// only, from the configured base: the avatar id that goes into one is checked against a small
// safe character set and URL-encoded, so a reply can never steer a request elsewhere.
//
// Downloaded models are untrusted: the importer's own checks and caps apply, and on top of them a
// model must have the "RootNode/AVATAR" skeleton root and something to draw, or it is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"

namespace sb::game::avatars {

inline constexpr std::string_view kAvatarPath = "/RootNode/AVATAR";
inline constexpr std::string_view kLocalBitmoji = "Models/NpcBitmoji.glb";  // under the asset folder
inline constexpr std::string_view kLocalBitmojiLow = "Models/NpcBitmoji_low.glb";  // its low-detail twin
// The only two files the avatar code ever writes, both in the cache folder.
inline constexpr std::string_view kGhostFile = "ghostBitmoji.glb";
inline constexpr std::string_view kAuthenticatedFile = "authenticatedBitmoji.glb";
inline constexpr std::string_view kGhostRoute = "/bitmoji-for-games/default_avatar?lod=3";
inline constexpr std::string_view kModelRoute = "/bitmoji-for-games/model?avatar_id={0}&lod=3";
inline constexpr std::string_view kUserDataQuery = "{me{displayName, bitmoji{id,selfie}}}";

// The reply shape of the user-data query: the two record forms the sign-in kits answer with.
enum class ReplyForm { android, ios, other };

struct AvatarSettings {
  std::string modelService;  // base address, no trailing '/'; empty: no service
  ReplyForm replyForm = ReplyForm::android;
  int connectTimeoutMs = 5000;
  int downloadTimeoutMs = 20000;  // a model download that takes longer fails (never stalls the game)
  size_t maxModelBytes = size_t(16) << 20;
  bool placeholderFetched = false;  // the placeholder was downloaded in this run
  std::string pendingNotice;        // told to the player by the next scene's loader

  static AvatarSettings& Get();
  // Takes a base address from the runner: only http and https are accepted (anything else is
  // logged and leaves no service), a trailing '/' is dropped. Resets the run's state.
  static void Configure(std::string_view modelService, ReplyForm form = ReplyForm::android);
};

// Letters, digits, '-', '_' and '.', 1 to 64 of them.
bool IsSafeAvatarId(std::string_view id);
// Every byte outside the unreserved set as %XX.
std::string UrlEncode(std::string_view text);

// Empty when no service is configured.
std::string GhostAvatarUrl();
// Nothing when no service is configured or the id is not safe.
std::optional<std::string> AuthenticatedAvatarUrl(std::string_view avatarId);
// Full path of one of the two cache files (`name` must be one of them).
std::string CachePath(std::string_view name);
// The shipped fallback model's full path.
std::string LocalBitmojiPath();
std::string LocalBitmojiLowPath();

// Empty when the model is fit to wear, else why not ("no RootNode/AVATAR node", "nothing
// drawable").
std::string CheckAvatarModel(const ModelData& model);
// Reads (capped), imports and checks a model file: empty when it is fit, else why not. Touches
// only the file, so the HTTP worker may run it on a download before it is renamed into place.
std::string CheckAvatarFile(const std::string& path);

}  // namespace sb::game::avatars
