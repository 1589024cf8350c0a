// PlayerController's dressing: a bot wears a random stock avatar, the player its stock avatar or,
// when the profile is avatar-linked, a copy of the downloaded model with bomb, hat and punch
// effect moved onto its bones.
#include "game/fighters/fighter_anim.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {

void PlayerController::LoadRandomAvatar() {
  if (avatarAssigned && anim) return;  // dressed once (the field set-up and the start both ask)
  GameManager* gm = Gm();
  AvatarHolder* holder = gm && gm->avatarHolder ? gm->avatarHolder->Get<AvatarHolder>() : nullptr;
  avatarAssigned = true;
  if (!holder || holder->avatarPrefabs.empty() || !avatarsGO) {
    LogWarn("arena", Obj().Name(), " has no stock avatar to wear");
    return;
  }
  avatarIndex = Obj().GetEngine().Rand().Range(0, int(holder->avatarPrefabs.size()));
  for (Object* c : std::vector<Object*>(avatarsGO->Children())) Obj().GetEngine().DestroyImmediate(c);
  holder->All();  // every template made, in order, before the first is worn (see AvatarHolder)
  Object* tmpl = holder->Prefab(avatarIndex);
  if (!tmpl) return;
  Object* model = Obj().GetEngine().CloneUnder(tmpl, avatarsGO.Get(), true);
  model->SetActive(true);
  anim = model->GetInChildren<Animator>(true);
  if (auto* ac = model->Get<AvatarComponents>()) {
    bombGO = ac->bombGO;
    hatGO = ac->hatGO;
    megaPunchParticles = ac->megaPunchParticlesGO;
  }
  if (bombGO) bombGO->SetActive(playerState == PlayersState::bombed);
  if (megaPunchParticles) megaPunchParticles->SetActive(false);
  animType = IsBombed() ? PlayerAnimationType::IdleB : PlayerAnimationType::Idle;
  PlayState(animType);
}

void PlayerController::BitmojiL() {
  if (Animation) Animation->SetEnabled(false);
  AvatarComponents* ac = planeGO ? planeGO->Get<AvatarComponents>() : nullptr;
  if (ac) {
    bombGO = ac->bombGO;
    if (!hatGO) hatGO = ac->hatGO;
    if (!megaPunchParticles) megaPunchParticles = ac->megaPunchParticlesGO;
  }
  // The stock avatar until the downloaded one is in (it may never come: the fighter keeps it).
  if (planeGO) {
    anim = planeGO->GetInChildren<Animator>(true);
    if (anim) anim->SetEnabled(true);
  }
  if (Profile().IsAvatarLinked()) {
    // The downloaded avatar's holder is the game director's unless the scene says.
    if (!Bitmoji)
      if (GameManager* gm = Gm()) Bitmoji = gm->BitmojiGO;
    if (!Bitmoji) LogWarn("arena", "the player has no avatar holder; keeping the stock avatar");
    else SwapInDownloadedAvatar();
  }
  if (bombGO) bombGO->SetActive(playerState == PlayersState::bombed);
  animType = IsBombed() ? PlayerAnimationType::IdleB : PlayerAnimationType::Idle;
  PlayState(animType);
}

bool PlayerController::SwapInDownloadedAvatar() {
  GameManager* gm = Gm();
  fighters::SwapInParts parts;
  parts.avatars = avatarsGO;
  parts.plane = planeGO;
  parts.own = Get<Animator>();
  parts.hat = hatGO;
  parts.megaPunchOn = megaPunch;
  parts.bombOnBone = true;
  if (gm) {
    parts.hatPos = gm->hatPosCharNew;
    parts.punchTemplate = gm->punchAvatarPrefab;
    parts.bombPos = gm->bombPosAvatar;
    parts.bombAngles = gm->bombAnglesAvatar;
    parts.bombScale = gm->bombScaleAvatar;
  }
  return fighters::StartAvatarSwapIn(*this, Bitmoji.Get(), parts, [this](const fighters::SwappedAvatar& s) {
    if (Animation) Animation->SetEnabled(false);
    anim = s.anim;
    if (s.bomb) bombGO = s.bomb;
    if (s.punchFx) megaPunchParticles = s.punchFx;
    SetThisBomber(playerState == PlayersState::bombed);
  });
}

}  // namespace sb::game
