/*
 * Puts a dancing stock avatar under its own object when the component starts: the model comes from
 * a shared cache, and an animator on its rig plays the dance the economy names. If the model
 * cannot be loaded or instantiated, a warning is logged and nothing more is built.
 */
#include "game/scenes/lobby_avatar.h"

#include <memory>

#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/platform/platform.h"
#include "game/fighters/avatar_kit.h"
#include "game/shell/economy.h"

namespace sb::game {
namespace {
// Built on the first call and shared by all lobby avatars; the reader reports a failure by filling
// err and returning false.
ModelCache& Cache() {
  static ModelCache cache([](const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes, std::string* err) {
    auto data = Files::ReadAll(path, maxBytes);
    if (!data) {
      *err = "cannot read " + path;
      return false;
    }
    bytes->assign(data->begin(), data->end());
    return true;
  });
  return cache;
}
}  // namespace

void LobbyAvatar::Start() {
  std::string err;
  std::string stem = Paths::Assets() + "/Models/Avatars/Avatar" + std::to_string(avatarIndex);
  // Shown close up on its stand it draws in full; the twin is for when the camera is far off.
  ModelPtr model = Cache().LoadWithLowDetail(stem + ".glb", stem + "_low.glb", fighters::kLowDetailTriangles, &err);
  if (!model) {
    LogWarn("lobby", "lobby avatar not shown: ", err);
    return;
  }
  Object* avatar = InstantiateModel(Obj().GetEngine(), *model, GetObject(), &err);
  if (!avatar) {
    LogWarn("lobby", "lobby avatar not shown: ", err);
    return;
  }
  avatar->SetLocalPosition({0, 0, 0});
  avatar->SetLocalScale(Vec3::One() * scale);
  Object* rig = avatar->Find("RootNode/AVATAR");
  auto* clips = avatar->Get<ModelClips>();
  // Without the rig node or the clips the model stays in view but gets no animator.
  if (!rig || !clips) return;
  auto* anim = rig->Add<Animator>(AnimatorControllerBuilder("lobby").StatesFromClips(clips->clips).Build());
  std::string dance = Economy().GetDanceStateName();
  // A dance this model has no clip for falls back to Dance0, then to Idle.
  if (!anim->HasState(dance)) dance = anim->HasState("Dance0") ? "Dance0" : "Idle";
  anim->Play(dance);
}

}  // namespace sb::game
