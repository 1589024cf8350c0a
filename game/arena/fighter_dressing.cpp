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

namespace {

// The last child of `o` that has children of its own (active ones only when asked).
Object* LastWithChildren(Object* o, bool activeOnly) {
  if (!o) return nullptr;
  Object* found = nullptr;
  for (Object* c : o->Children())
    if (c->ChildCount() > 0 && (!activeOnly || c->ActiveSelf())) found = c;
  return found;
}

Object* LastStartingWith(Object* o, char letter) {
  if (!o) return nullptr;
  Object* found = nullptr;
  for (Object* c : o->Children())
    if (!c->Name().empty() && c->Name()[0] == letter) found = c;
  return found;
}

Object* Path(Object* o, std::initializer_list<size_t> steps) {
  for (size_t s : steps) o = o ? o->Child(s) : nullptr;
  return o;
}

}  // namespace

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
  Object* tmpl = holder->avatarPrefabs[size_t(avatarIndex)].Get();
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
  if (Profile().IsAvatarLinked()) {
    // The downloaded avatar's store is the game director's avatar holder unless the scene says.
    if (!Bitmoji)
      if (GameManager* gm = Gm()) Bitmoji = gm->BitmojiGO;
    StartTask(SwapInDownloadedAvatarCr());
  } else if (planeGO) {
    anim = planeGO->GetInChildren<Animator>(true);
    if (anim) anim->SetEnabled(true);
  }
  if (bombGO) bombGO->SetActive(playerState == PlayersState::bombed);
  animType = IsBombed() ? PlayerAnimationType::IdleB : PlayerAnimationType::Idle;
  PlayState(animType);
}

Task PlayerController::SwapInDownloadedAvatarCr() {
  while (!Bitmoji || Bitmoji->ChildCount() == 0) {
    if (!Bitmoji) {
      LogWarn("arena", "the player has no avatar store; keeping the stock avatar");
      if (planeGO) anim = planeGO->GetInChildren<Animator>(true);
      co_return;
    }
    co_await Wait{3.0f};
  }
  Engine& e = Obj().GetEngine();
  GameManager* gm = Gm();
  if (auto* own = Get<Animator>()) own->SetEnabled(false);
  if (Animation) Animation->SetEnabled(false);
  if (planeGO) planeGO->SetActive(false);
  Object* model = e.CloneUnder(Bitmoji->Child(0), avatarsGO ? avatarsGO.Get() : GetObject(), true);
  model->SetActive(true);
  Object* animObj = model;
  if (auto* holder = model->Get<AnimHolder>(); holder && holder->animGO) animObj = holder->animGO.Get();
  Animator* a = animObj->GetOrAdd<Animator>();
  // The downloaded model shares the stock avatars' skeleton, so the fighter controller drives it.
  a->SetController(fighters::FighterController(&fighters::ClipsOf(model)));
  anim = a;
  if (avatarsGO) {
    avatarsGO->SetLocalPosition({});
    if (Object* first = avatarsGO->Child(0)) first->SetLocalPosition({});
  }
  // Bomb: planeGO's second-to-last child is its bomb model.
  Object* root = LastWithChildren(animObj, true);
  Object* chest = LastStartingWith(root, 'C');
  Object* shoulder = LastStartingWith(chest, 'L');
  Object* bombBone = Path(shoulder, {0, 0, 0});
  if (bombBone && planeGO && planeGO->ChildCount() >= 2) {
    Object* plainBomb = planeGO->Child(planeGO->ChildCount() - 2);
    Object* nb = e.CloneUnder(plainBomb, bombBone, false);
    plainBomb->SetActive(false);
    if (gm) {
      nb->SetLocalPosition(gm->bombPosAvatar);
      nb->SetLocalEuler(gm->bombAnglesAvatar);
      nb->SetLocalScale(gm->bombScaleAvatar);
    }
    bombGO = nb;
  }
  // Hat: an empty holder on the head bone.
  Object* hatBone = Path(root, {0, 1, 0});
  if (hatBone && hatGO) {
    Object* holder = e.Create("HatHolder", hatBone);
    holder->SetLocalPose(gm ? gm->hatPosCharNew : Vec3{}, Quat::Identity(), Vec3::One());
    hatGO->SetParent(holder, false);
    hatGO->SetLocalPosition({});
  }
  // Punch effect on the hand bone.
  Object* hand = Path(LastWithChildren(animObj, false), {0, 2, 0, 0, 0});
  if (hand && gm && gm->punchAvatarPrefab) {
    Object* tmpl = gm->punchAvatarPrefab.Get();
    Object* fx = e.CloneUnder(tmpl, hand, false);
    fx->SetLocalPose(tmpl->LocalPosition(), tmpl->LocalRotation(), tmpl->LocalScale());
    fx->SetActive(megaPunch);
    megaPunchParticles = fx;
  }
  SetThisBomber(playerState == PlayersState::bombed);
}

}  // namespace sb::game
