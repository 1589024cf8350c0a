// The avatar model service and sign-in stand-in the game talks to on the desktop: real HTTP on
// a loopback (or given) address, serving what a phone's avatar platform would.
//
//   GET /bitmoji-for-games/default_avatar?lod=3          the placeholder model (NpcBitmoji.glb)
//   GET /bitmoji-for-games/model?avatar_id=ID&lod=3      the model of an avatar id, only with the
//                                                        bearer token issued for that id
//   GET /snapkit/token?account=NAME                      {"access_token": "..."} for an account
//   GET /snapkit/me?query=Q&form=android|ios             the user data of the bearer's account,
//                                                        as the Android record or the iOS one
//
// The catalogue is the generated stock avatars (Avatars/Avatar1..7.glb under the models folder):
// an account always gets the same avatar id, and an id names one of them. Avatar0, the player's
// stock figure, is never handed out, so a downloaded avatar is always visibly the player's own.
//
// Faults make it misbehave the way real services do, per kind of reply: slow, 404, 500, a body
// cut short, a gzip bomb, a body that is not a model, a model without "RootNode/AVATAR", one with
// nothing drawable, one missing the head and hand bones, a token the service does not honour,
// user data with a member missing or of the wrong type. Tests start it in-process on port 0.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace sb::tools {

enum class Fault {
  none,
  slow,            // answers after slowMs
  notFound,        // 404
  serverError,     // 500
  cutShort,        // promises the whole body, sends half, closes
  gzipBomb,        // a small gzip body that decodes to 64 MB
  notGlb,          // a body that is not a model
  noAvatarNode,    // a model whose skeleton root is not "RootNode/AVATAR"
  nothingDrawable, // a model whose every primitive has an unknown mode
  missingBone,     // a model without the head and hand bones
  wrongToken,      // (token replies) issues a token the service never honours
  jsonMissing,     // (user data) the avatar id member is missing
  jsonMistyped,    // (user data) members of the wrong type
};
std::optional<Fault> ParseFault(std::string_view name);
std::string_view FaultName(Fault f);

struct ModelServiceOptions {
  std::string modelsDir;  // holds NpcBitmoji.glb and Avatars/Avatar<N>.glb
  Fault placeholderFault = Fault::none;
  Fault modelFault = Fault::none;
  Fault tokenFault = Fault::none;
  Fault userDataFault = Fault::none;
  int slowMs = 3000;
};

class ModelService {
 public:
  explicit ModelService(ModelServiceOptions options);
  ~ModelService();
  ModelService(const ModelService&) = delete;
  ModelService& operator=(const ModelService&) = delete;

  // Binds `host`:`port` (0: a free port) and serves on a thread of its own. The port, or -1.
  int Start(int port = 0, const std::string& host = "127.0.0.1");
  void Stop();
  std::string BaseUrl() const;

  // Faults may be changed while it runs.
  void SetFaults(Fault placeholder, Fault model, Fault token = Fault::none, Fault userData = Fault::none);
  // Requests served so far, by route ("default_avatar", "model", "token", "me").
  int Hits(std::string_view route) const;
  // The last Authorization header the model route saw (tests check the bearer form).
  std::string LastModelAuthorization() const;

  // The catalogue: an account's avatar id, and the stock avatar (1..7) an id names (-1: none).
  static std::string AvatarIdFor(std::string_view account);
  static int AvatarIndexFor(std::string_view avatarId);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The model's bytes with one fault applied to its JSON chunk (noAvatarNode, nothingDrawable,
// missingBone); the bytes unchanged for other faults, empty when they are not a GLB.
std::string BreakGlb(const std::string& glb, Fault fault);

}  // namespace sb::tools
