/*
 * Offers one reward from a gift and sees the player out of the scene, with three flags keeping the
 * steps from running twice. OpenButton leads to BringObject, through the gift's animation event or
 * directly, which picks a template with ChooseReward, displays a copy and starts the timer for
 * declining. The claim's video callback and NoThanksButton both end in HandOver, the one way on to
 * the power-up panel. The flags are not reset here, so one controller serves one offer.
 */
#include "game/ui/reward_scene_controller.h"

#include <cmath>

#include "game/shell/shop_items.h"
#include "game/ui/result_widgets.h"
#include "game/ui/results_host.h"

namespace sb::game {
using results::SetActive;
using results::SetText;

int ChooseReward(const std::vector<int32_t>& ids, const Profile& profile, Random& random) {
  if (ids.size() < 2) return -1;
  std::vector<int> open;
  // Collects list positions, not item ids. For ids {3, 5, 7, 9} with 5 owned, open becomes {0, 2},
  // and the draw returns 0 or 2.
  for (size_t i = 0; i + 1 < ids.size(); ++i)
    if (!profile.IsItemOwned(SkinType::hats, ids[i])) open.push_back(int(i));
  // The last entry is returned without asking whether it is owned too; with four ids that is index
  // 3.
  if (open.empty()) return int(ids.size()) - 1;
  return open[size_t(random.Range(0, int(open.size())))];
}

// ---- the reward objects ----------------------------------------------------------------------

void RewardSceneObjectScript::Start() {
  // The resting height is kept because Update sets the height from it each frame; adding to the
  // current height instead would make the figure drift.
  startY_ = Obj().LocalPosition().y;
  if (danceState.empty()) return;
  if (Animator* anim = Obj().GetInChildren<Animator>(true)) {
    if (anim->HasState(danceState))
      anim->Play(danceState);
    else
      LogWarn("reward", "the reward figure has no state ", danceState, "; it keeps its pose");
  }
}

void RewardSceneObjectScript::Update() {
  float dt = GameTime().deltaTime;
  Obj().Rotate({0, rotationSpeed * dt, 0});
  // With speed 2 and amount 0.1 the height swings 0.1 to either side of startY_, one cycle in
  // about 3.14 s. With the default speed and angle of 0 the sine stays 0 and there is no bob.
  angle += speed * dt;
  Vec3 p = Obj().LocalPosition();
  p.y = startY_ + std::sin(angle) * amount;
  Obj().SetLocalPosition(p);
}

// ---- the scene -------------------------------------------------------------------------------

void RewardSceneController::Start() {
  SetActive(openBtn.Get(), true);
  SetActive(claimedImg.Get(), false);
  SetActive(noThanksBtn.Get(), false);
  SetActive(claimBtn.Get(), false);
  SetActive(rewardConfetti.Get(), false);
  SetActive(itemNameGO.Get(), false);
  SetText(titleText.Get(), titleBefore);
}

void RewardSceneController::Update() {
  if (Object* radial = radialGO.Get()) radial->Rotate({0, 0, -radialSpeed * GameTime().deltaTime});
  // The claim shows a video: the button is live exactly while one is ready, like every advert
  // button, so a press never looks ignored.
  if (Object* claim = claimBtn.Get(); claim && claim->ActiveInHierarchy() && !claimed_) {
    ResultsHost* host = ResultsHost::Current();
    results::SetInteractable(claim, host && host->HasRewardedAds());
  }
}

void RewardSceneController::OpenButton() {
  if (ResultsHost* host = HostFor("reward scene")) host->VibrateWithAmountAs(15);
  SetActive(openBtn.Get(), false);
  if (Animator* anim = giftAnim.Get()) {
    anim->SetTrigger("Open");
    return;
  }
  // Without the gift's animation nothing would ever bring the offer: bring it now.
  LogWarn("reward", "the gift has no animator; the reward is shown at once");
  BringObject();
}

void RewardSceneController::BringObject() {
  if (brought_) return;  // one offer per scene
  // Set before the offer is known to work, so a failed attempt is not repeated by a second event.
  brought_ = true;
  SetActive(openBtn.Get(), false);
  SetActive(noThanksBtn.Get(), false);

  ResultsHost* host = ResultsHost::Current();
  Profile profile = host ? host->GetEconomy().GetProfile() : Profile();
  std::vector<int32_t> ids;
  ids.reserve(rewards.size());
  for (const ObjRef& r : rewards) {
    auto* script = r ? r->Get<RewardSceneObjectScript>() : nullptr;
    // Entries without a script still get a slot, so that ids and rewards share the same index; the
    // test on a negative id below turns such a pick away.
    ids.push_back(script ? script->id : -1);
  }
  int pick = ChooseReward(ids, profile, Obj().GetEngine().Rand());
  Object* source = pick >= 0 ? rewards[size_t(pick)].Get() : nullptr;
  Object* holder = Obj().Child(1);
  // The order matters: source is null when pick is -1, so ids is never indexed with -1.
  if (!source || ids[size_t(pick)] < 0 || !holder) {
    LogWarn("reward", rewards.size() < 2 ? "the reward list has nothing to offer"
                                         : "the chosen reward is missing or has no item id",
             "; the scene can only be declined");
    SetActive(claimBtn.Get(), false);
    SetActive(noThanksBtn.Get(), true);
    return;
  }

  // A template's position serves as an offset from the holder: a template at (0, 1, 0) with the
  // holder at (10, 0, 0) appears at (10, 1, 0).
  Object* copy = Obj().GetEngine().CloneAt(source, source->Position() + holder->Position(), source->Rotation(), holder);
  copy->SetActive(true);
  rewardedId = ids[size_t(pick)];
  offered_ = copy;
  // The figure pops out of the gift.
  Vec3 rest = copy->LocalScale();
  copy->SetLocalScale(rest * 0.2f);
  Tweens::Scale(copy, rest, 0.45f).SetEase(Ease::OutBack);

  const ShopItem* item = FindShopItem(rewardedId);
  SetText(itemNameText.Get(), item ? item->name : std::string("New Dance"));
  if (item) results::SetColor(itemNameGO.Get(), item->color);
  SetActive(itemNameGO.Get(), true);
  SetText(titleText.Get(), titleAfter);
  SetActive(claimBtn.Get(), true);
  SetActive(rewardConfetti.Get(), true);
  noThanks_ = StartTask(NoThanksCr(nothanksWaitTime));
}

Task RewardSceneController::NoThanksCr(float wait) {
  co_await Wait{wait};
  // Checked again after the wait, since the player may have claimed or left in the meantime.
  if (claimed_ || handedOver_) co_return;
  SetActive(noThanksBtn.Get(), true);
}

void RewardSceneController::ClaimButton() {
  ResultsHost* host = HostFor("reward scene");
  if (!host) return;
  host->VibrateWithAmountAs(20);
  if (claimed_ || handedOver_ || rewardedId < 0) return;
  // The reward may arrive after the scene is gone; the callback then finds a null Ref and stops.
  Ref<RewardSceneController> self(this);
  // A failed video or none at all grants nothing: the scene stays as it is.
  host->RewardedButton("", false, [self] {
    RewardSceneController* s = self.Get();
    // Tested again here because the state can change between the press and the reward.
    if (!s || s->claimed_ || s->handedOver_) return;
    s->claimed_ = true;
    ResultsHost* h = ResultsHost::Current();
    Profile profile = h ? h->GetEconomy().GetProfile() : Profile();
    profile.SetItemOwned(SkinType::hats, s->rewardedId);
    profile.SetLastHat(s->rewardedId);
    s->StopTask(s->noThanks_);
    SetActive(s->noThanksBtn.Get(), false);
    SetActive(s->claimBtn.Get(), false);
    if (Object* stamp = s->claimedImg.Get()) {
      stamp->SetActive(true);
      Vec3 rest = stamp->LocalScale();
      stamp->SetLocalScale(rest * 2.2f);
      Tweens::Scale(stamp, rest, 0.3f).SetEase(Ease::OutBack);
    }
    s->StartTask(s->ClaimedCr());
  });
}

Task RewardSceneController::ClaimedCr() {
  // The stamp settles in 0.3 s, which leaves about 0.7 s to see it at rest.
  co_await Wait{1.0f};
  HandOver();
}

void RewardSceneController::NoThanksButton() {
  if (ResultsHost* host = HostFor("reward scene")) host->VibrateWithAmountAs(15);
  HandOver();
}

void RewardSceneController::HandOver() {
  if (handedOver_) return;
  ResultsHost* host = HostFor("reward scene");
  if (!host) return;
  // Set only once a host is found, so a press without one can be repeated, and before the call, so
  // a nested hand-over returns at once.
  handedOver_ = true;
  host->ShowPowerupPanel();
}

}  // namespace sb::game
