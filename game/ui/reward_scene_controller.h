// The reward scene after a won match: a gift opens to show one shop item (a victory dance on a
// small spinning figure), which the player claims by watching a rewarded video or declines.
//
//   RewardSceneController   sits on the scene's root (an off-screen model stage: child 0 the
//                           camera, child 1 the models holder the offer is placed under). Its
//                           gift animator lives on the same object with a FunctionalScript,
//                           whose "BringObject" event (the opening clip's) reaches it.
//   RewardSceneObjectScript on every reward object: its shop item id, and the spin and bob it
//                           shows while on display.
//
// Flow: closed gift (open button) -> opened: the offer appears with confetti and the claim
// button, "no thanks" 3 s later -> claimed (stored, stamp shown, the power-up panel takes over
// 1 s later) or declined (the power-up panel at once). The hand-over happens at most once: a
// claim cancels the pending "no thanks", and a second press of either button does nothing.
//
// With fewer than two rewards in the list there is nothing to offer (the last entry is only the
// fallback of the candidates before it): the scene logs it under "reward", keeps the claim button
// hidden and shows "no thanks" at once, so the player can always leave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/shell/functional_script.h"
#include "game/shell/profile.h"

namespace sb::game {

// The offer among a reward list whose item ids are `ids`, in list order: entries 0 .. count - 2
// are the candidates; one not owned ("hats" + id) is drawn uniformly; when all are owned, the
// last entry. Returns its index, or -1 (nothing to offer) for a list of fewer than two entries.
int ChooseReward(const std::vector<int32_t>& ids, const Profile& profile, Random& random);

class RewardSceneObjectScript final : public ComponentOf<RewardSceneObjectScript> {
 public:
  int id = 0;                  // shop item id
  float rotationSpeed = 150;   // degrees a second about the vertical axis
  float speed = 0;             // bob phase growth, radians a second
  float amount = 1;            // bob height
  float angle = 0;             // bob phase
  std::string danceState;      // animator state the figure below plays ("" leaves it alone)

  void Start() override;
  void Update() override;

 private:
  float startY_ = 0;
};

class RewardSceneController final : public ComponentOf<RewardSceneController>, public RewardObjectBringer {
 public:
  std::vector<ObjRef> rewards;  // reward objects (templates), each with a RewardSceneObjectScript
  ObjRef radialGO;              // the light turning behind the offer
  float radialSpeed = 150;      // degrees a second (turned clockwise on screen)
  int rewardedId = -1;          // item id on offer (-1: none yet)
  Ref<Animator> giftAnim;       // the gift's animator (trigger "Open")
  ObjRef rewardConfetti;
  float nothanksWaitTime = 3;
  ObjRef claimBtn, noThanksBtn, claimedImg, openBtn;
  // What follows the offer: the item's ribbon (shown with the offer, in the item's colour), its
  // name, and the title.
  ObjRef itemNameGO, itemNameText, titleText;
  std::string titleBefore = "A GIFT FOR YOU!";
  std::string titleAfter = "NEW DANCE!";

  void Start() override;
  void Update() override;

  void OpenButton();
  // The offer appears (called by the opening gift's animation event).
  void BringObject() override;
  void ClaimButton();
  void NoThanksButton();

  // The copy on display, or null.
  Object* Offered() const { return offered_.Get(); }
  bool Claimed() const { return claimed_; }

 private:
  Task NoThanksCr(float wait);
  Task ClaimedCr();
  void HandOver();

  ObjRef offered_;
  TaskHandle noThanks_;
  bool brought_ = false;
  bool claimed_ = false;
  bool handedOver_ = false;
};

}  // namespace sb::game
