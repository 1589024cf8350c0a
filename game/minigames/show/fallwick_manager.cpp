/*
 * Runs the elimination show as one long task, started when the object is enabled, that ends by
 * handing control back to the results host. ShowCr seats the player and the crowd, then waits
 * while MarkingCr splits the crowd into eliminationList and the remaining survivors_. It blows up
 * the listed spots one by one, lets the rest dance and sets the flag that makes Update move the
 * camera rig. The two tasks meet at listFilled, and the avatars need their dance controllers
 * before any trigger is sent.
 */
#include "game/minigames/show/fallwick_manager.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/minigames/show/show_rules.h"
#include "game/shell/economy.h"
#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"

namespace sb::game {
namespace {
constexpr const char* kTag = "show";
constexpr const char* kCounterTail = " Players Eliminated!";

Animator* AnimatorOf(Object* avatar) { return avatar ? avatar->GetInChildren<Animator>(true) : nullptr; }
}  // namespace

void FallwickManager::OnEnable() {
  // The flag is set before the task starts, so enabling the object again does nothing, even if
  // ShowCr ended early.
  if (ran_) return;  // the show runs once per match
  ran_ = true;
  count_ = 0;
  results::SetActive(hudGO.Get(), true);
  ShowCount();
  StartTask(ShowCr());
}

void FallwickManager::ShowCount() { results::SetText(eliminatedText.Get(), std::to_string(count_) + kCounterTail); }

Object* FallwickManager::PlaceAvatar(const Object* source, Object* spot) {
  if (!source || !spot) return nullptr;
  Object* a = Obj().GetEngine().CloneUnder(source, spot, true);
  // A spot from BuildFallShow is flattened to 1/11 in height, and the 11 here cancels that. With
  // avatarSize 1.35 the avatar is scaled 1.35 on each axis, and the local height of 1 lifts it
  // only about 0.12 units.
  a->SetLocalPose({0, 1, 0}, Quat::Euler({0, 180, 0}), {1, 11, 1});
  a->SetActive(true);
  return a;
}

void FallwickManager::PlacePlayer() {
  ResultsHost* host = ResultsHost::Current();
  Object* spot = playersPlace.Get();
  Object* holder = host ? host->BitmojiHolder() : nullptr;
  // The player's own avatar is used only when it is linked and already sits in the holder;
  // otherwise the prefab stands in. The own avatar is given a dance controller below, while the
  // prefab keeps the one it has and just gets its bomb hidden.
  bool own = holder && holder->ChildCount() > 0 && host->AvatarLinked();
  Object* avatar = PlaceAvatar(own ? holder->Child(0) : normalPlayerBitmojiPrefab.Get(), spot);
  if (!avatar) {
    LogWarn(kTag, "no avatar for the player's spot");
    return;
  }
  Animator* anim = AnimatorOf(avatar);
  if (own) {
    if (ControllerPtr c = DanceFor(avatar); anim && c) anim->SetController(c);
  } else if (host) {
    if (Object* bomb = host->AvatarBomb(avatar)) bomb->SetActive(false);
  }
  playerAnim = anim;
  // The "You" marker floats 6.5 units above the spot, riding on the avatar.
  if (Object* tmpl = youTextGO.Get()) {
    Object* mark = Obj().GetEngine().CloneAt(tmpl, spot->Position() + Vec3{0, 6.5f, 0}, avatar->Child(0) ? avatar->Child(0) : avatar);
    mark->SetActive(true);
  }
}

void FallwickManager::PlaceCrowd() {
  ResultsHost* host = ResultsHost::Current();
  std::vector<Object*> prefabs = host ? host->AvatarPrefabs() : std::vector<Object*>{};
  if (prefabs.empty())
    for (auto& a : fallbackAvatars)
      if (a) prefabs.push_back(a.Get());
  Random& rnd = Obj().GetEngine().Rand();
  for (auto& s : survivors_) {
    if (prefabs.empty()) {
      LogWarn(kTag, "no stock avatars for the crowd");
      return;
    }
    Object* a = PlaceAvatar(prefabs[size_t(rnd.Range(0, int(prefabs.size())))], s.Get());
    if (!a) continue;
    if (Animator* anim = AnimatorOf(a))
      if (ControllerPtr c = DanceFor(a)) anim->SetController(c);
    if (Object* bomb = host ? host->AvatarBomb(a) : nullptr) bomb->SetActive(false);
  }
}

Task FallwickManager::ShowCr() {
  Engine& e = Obj().GetEngine();
  // The show starts on the next frame: a round two chosen meanwhile (the director went straight
  // on) ends it before it draws anything, instead of leaving it running behind the mini-game.
  co_await NextFrame();
  if (ResultsHost* h = ResultsHost::Current(); h && h->CurrentGame() != GameType::none) {
    results::SetActive(hudGO.Get(), false);
    if (Object* root = h->FallShowRoot()) h->PanelActive(root, false);
    co_return;
  }
  eliminationList.clear();
  Object* places = placesParent.Get();
  if (!places || places->ChildCount() == 0) {
    LogWarn(kTag, "the show has no spots; going straight to the wheel");
    if (ResultsHost* host = HostFor("elimination show")) host->BeginRoundSelection();
    co_return;
  }
  // The player's spot leaves the crowd's list.
  Object* mine = places->Child(size_t(e.Rand().Range(0, int(places->ChildCount()))));
  // The spot must leave the parent before survivors_ is filled from its children, or the player
  // could be drawn for elimination. With 36 spots the crowd is 35.
  playersPlace = mine;
  mine->SetParent(places->Parent(), true);
  PlacePlayer();
  survivors_.clear();
  for (Object* c : places->Children()) survivors_.push_back(c);
  int n = EliminationNumber(totalElimination, offset, e.Rand());
  PlaceCrowd();
  if (Animator* pa = playerAnim.Get()) pa->Play("Idle");
  // The crowd's spots start out empty, so child 0 is the avatar PlaceCrowd put there; a spot
  // without one is skipped.
  for (auto& s : survivors_)
    if (Animator* a = AnimatorOf(s ? s->Child(0) : nullptr)) a->SetTrigger("Idle");
  StartTask(MarkingCr(n));
  co_await Wait{0.5f};
  co_await WaitUntil{[this] { return listFilled; }};
  if (Object* t = eliminatedText.Get())
    if (auto* anim = t->Get<Animator>(); anim && anim->HasParameter("TextAnim")) anim->SetTrigger("TextAnim");
  ResultsHost* host = ResultsHost::Current();
  // Spots go in random order. A null entry gets no blast but is still erased and counted, so the
  // loop ends and the counter reaches the number of picks.
  while (!eliminationList.empty()) {
    if (host) host->VibrateWithAmountAs(15);
    size_t at = size_t(e.Rand().Range(0, int(eliminationList.size())));
    Object* spot = eliminationList[at].Get();
    if (spot) {
      if (Object* fx = explosionFx.Get()) {
        // Cloned at the spot's position rather than under it, so hiding the spot below does not
        // hide the blast. The template's 0.6 scale becomes 1.8.
        Object* boom = e.CloneAt(fx, spot->Position(), Quat::Identity());
        boom->SetLocalScale(fx->LocalScale() * 3.0f);
        boom->SetActive(true);
        e.Destroy(boom, 3.0f);
      }
      spot->SetActive(false);
    }
    eliminationList.erase(eliminationList.begin() + long(at));
    ++count_;
    ShowCount();
    co_await Wait{fallTimeGap};
  }
  if (host) host->VibrateWithAmountAs(25);
  exploded = true;
  if (Object* conf = fallConfettiGO.Get()) {
    Object* c = e.CloneUnder(conf, &Obj(), false);
    c->SetActive(true);
    e.Destroy(c, 2.5f);
  }
  // Kept for the end of the show, where the host's fighter is told to do the same dance.
  std::string dance = host ? host->GetEconomy().GetDanceStateName() : "Dance";
  if (Animator* pa = playerAnim.Get()) pa->Play(dance);
  for (auto& s : survivors_)
    if (Animator* a = AnimatorOf(s ? s->Child(0) : nullptr))
      a->SetTrigger(kDanceNames[size_t(e.Rand().Range(0, 6))]);
  approaching_ = true;
  co_await Wait{2.5f};
  results::SetActive(hudGO.Get(), false);
  // The host is looked up again after the wait; if there is none, the show stops here with its HUD
  // already hidden.
  host = HostFor("elimination show");
  if (!host) co_return;
  host->BeginRoundSelection();
  if (Object* levels = host->LevelsRoot()) host->PanelActive(levels, true);
  host->PlayerFighterDance(dance);
  if (Object* root = host->FallShowRoot()) host->PanelActive(root, false);
}

Task FallwickManager::MarkingCr(int n) {
  listFilled = false;
  std::vector<int> indices;
  for (size_t i = 0; i < survivors_.size(); ++i) indices.push_back(int(i));
  // One more than n is drawn: with 35 in the crowd and n at 20, 21 are marked and 14 stay. If the
  // crowd is smaller than that, the loop below stops once everyone is picked.
  int want = n + 1;
  if (want > int(indices.size()))
    LogWarn(kTag, results::Num("only ", (long long)indices.size()) + results::Num(" spots for ", want) + " picks");
  // One pick a frame, as the crowd is marked.
  std::vector<int> picked;
  Random& rnd = Obj().GetEngine().Rand();
  while (int(picked.size()) < want && !indices.empty()) {
    // The drawn index has to leave indices, because whatever remains there becomes the new
    // survivors_. The numbers are positions in survivors_, so that list must stay unchanged until
    // both halves are built.
    auto one = PickSpots(indices, 1, rnd);
    picked.push_back(one[0]);
    co_await NextFrame();
  }
  picks_ = int(picked.size());
  ResultsHost* host = ResultsHost::Current();
  eliminationList.clear();
  for (int i : picked) {
    Object* spot = survivors_[size_t(i)].Get();
    eliminationList.push_back(spot);
    if (host && spot)
      if (Object* bomb = host->AvatarBomb(spot->Child(0))) bomb->SetActive(true);
  }
  std::vector<ObjRef> left;
  for (int i : indices) left.push_back(survivors_[size_t(i)]);
  std::sort(left.begin(), left.end(), [](const ObjRef& a, const ObjRef& b) {
    return a && b && a->SiblingIndex() < b->SiblingIndex();
  });
  survivors_ = std::move(left);
  // Set last, since ShowCr starts emptying eliminationList and later makes survivors_ dance once
  // it sees this.
  listFilled = true;
}

void FallwickManager::Update() {
  if (!approaching_) return;
  Object* cam = fallwickCam.Get();
  Object* spot = playersPlace.Get();
  if (!cam || !spot) return;
  Vec3 to = spot->Position() - cam->Position();
  float step = cameraFocusSpeed * GameTime().deltaTime;
  float d = to.Length();
  // Moves at most step units a frame: 5 units away with a step of 0.5, it covers a tenth of the
  // way. Within one step it lands exactly on the spot, which prevents overshooting and keeps a
  // near-zero distance out of the division.
  cam->SetPosition(d <= step || d < 1e-5f ? spot->Position() : cam->Position() + to * (step / d));
}

ControllerPtr FallwickManager::DanceFor(Object* avatar) {
  ModelClips* clips = avatar ? avatar->GetInChildren<ModelClips>(true) : nullptr;
  // Avatars without an "Idle" model clip share the generic controller. The others share one built
  // from the first such model's clips and kept for later calls.
  if (!clips || !clips->Find("Idle")) return danceAnim;
  if (!modelDance_.value) modelDance_.value = MakeShowDanceController(&clips->clips);
  return modelDance_.value;
}

void EliminationPalletScript::SetName(const std::string& name) {
  std::string shown = name;
  // An empty name is shown as "Player" with a random number from 0 to 19999.
  if (shown.empty()) shown = results::Num("Player", Obj().GetEngine().Rand().Range(0, 20000));
  results::SetText(nameText.Get(), shown);
}

void EliminationPalletScript::DestroyThis() { Obj().GetEngine().Destroy(&Obj()); }

// Both branches give the controller the same state and trigger names, so the show can drive model
// avatars and simple ones alike. Without model clips, or without an "Idle" among them, the motions
// are generated.
ControllerPtr MakeShowDanceController(const std::vector<ClipPtr>* modelClips) {
  AnimatorControllerBuilder b("ShowDance");
  b.Trigger("Idle");
  for (auto w : kDanceNames) b.Trigger(std::string(w));
  auto clip = [&](std::string_view name) -> ClipPtr {
    if (!modelClips) return nullptr;
    for (const ClipPtr& c : *modelClips)
      if (c && c->name == name) return c;
    return nullptr;
  };
  if (ClipPtr idle = clip("Idle")) {
    b.State("Idle", idle).Loop(true);
    for (int i = 0; i < 6; ++i) {
      ClipPtr d = clip(kDanceStates[i]);
      // A dance the model lacks plays idle instead, so its trigger still leads to a valid state.
      // kDanceStates and kDanceNames are paired by index and must keep the same order.
      b.State(std::string(kDanceStates[i]), d ? d : idle).Loop(true);
      b.AnyTransition(std::string(kDanceStates[i])).WhenTrigger(std::string(kDanceNames[i])).Fade(0.2f);
    }
    b.AnyTransition("Idle").WhenTrigger("Idle").Fade(0.2f);
    b.DefaultState("Idle");
    return b.Build();
  }
  // Idle: a gentle bob. Dances: hops, spins and sways of the avatar's own node.
  b.State("Idle", ClipBuilder("Idle").Length(1.2f).Loop()
                       .Position("", {{0, {0, 0, 0}}, {0.6f, {0, 0.06f, 0}}, {1.2f, {0, 0, 0}}}).Build());
  for (int i = 0; i < 6; ++i) {
    ClipBuilder c{std::string(kDanceStates[i])};
    // Lengths run from 0.5 to 1.0 seconds and i % 3 picks hop, spin or sway. For i = 4 that is a
    // 0.9 second spin, half way round at 0.45.
    float len = 0.5f + 0.1f * float(i);
    c.Length(len).Loop();
    if (i % 3 == 0) c.Position("", {{0, {0, 0, 0}}, {len * 0.5f, {0, 0.45f, 0}}, {len, {0, 0, 0}}});
    if (i % 3 == 1) c.Rotation("", {{0, Quat::Euler({0, 0, 0})}, {len * 0.5f, Quat::Euler({0, 180, 0})}, {len, Quat::Euler({0, 359, 0})}});
    if (i % 3 == 2) c.Rotation("", {{0, Quat::Euler({0, 0, -12})}, {len * 0.5f, Quat::Euler({0, 0, 12})}, {len, Quat::Euler({0, 0, -12})}});
    b.State(std::string(kDanceStates[i]), c.Build()).Loop(true);
    b.AnyTransition(std::string(kDanceStates[i])).WhenTrigger(std::string(kDanceNames[i])).Fade(0.15f);
  }
  b.AnyTransition("Idle").WhenTrigger("Idle").Fade(0.15f);
  b.DefaultState("Idle");
  return b.Build();
}

}  // namespace sb::game
