// FallwickManager: the elimination show between round one and the round-selection wheel.
//
// When its root is first shown: the player's avatar takes a random spot among a crowd of stock
// avatars on a stage, with a "You" marker above; N + 1 of the others (N from 18 to 22) get a bomb
// and are blown away one by one, 0.1 s apart, while the counter rises: "7 Players Eliminated!".
// Then confetti, the survivors dance, the show's camera closes in on the player, and 2.5 s later
// the director shows the wheel, the round-one arena comes back with the player's fighter
// dancing, and the show root hides. The marking never picks more spots than the crowd has.
// A show overtaken by the start of round two (the wheel skipped) ends at once.
//
// EliminationPalletScript: the elimination notice of the round-two in-game panel.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "game/shell/functional_script.h"

namespace sb::game {

class FallwickManager final : public ComponentOf<FallwickManager>, public EliminationShowState {
 public:
  ObjRef fallwickCam;  // the show camera's rig: it approaches the player's spot
  ObjRef fallConfettiGO;
  ObjRef normalPlayerBitmojiPrefab;
  ObjRef playersPlace;
  ControllerPtr danceAnim;
  ObjRef explosionFx;
  ObjRef placesParent;
  float fallTimeGap = 0.1f;
  int totalElimination = 20;
  int offset = 3;
  Ref<Animator> playerAnim;
  float cameraFocusSpeed = 20;
  bool exploded = false;
  ObjRef eliminatedText;
  ObjRef youTextGO;
  std::vector<ObjRef> eliminationList;
  ObjRef hudGO;
  // Stock avatars of the show's own, used when the scene's avatar holder has none.
  std::vector<ObjRef> fallbackAvatars;  // the counter's HUD panel: shown with the show, hidden at the hand-over
  bool listFilled = false;

  void OnEnable() override;
  void Update() override;
  bool Exploded() const override { return exploded; }

  // The survivors' spots (the crowd left after the marking), and the count shown.
  const std::vector<ObjRef>& Survivors() const { return survivors_; }
  int EliminatedCount() const { return count_; }
  int Picks() const { return picks_; }

 private:
  Task ShowCr();
  Task MarkingCr(int n);
  void PlacePlayer();
  void PlaceCrowd();
  Object* PlaceAvatar(const Object* source, Object* spot);
  void ShowCount();
  // The dance controller for `avatar`: its model's clips when it has them, else danceAnim.
  ControllerPtr DanceFor(Object* avatar);
  Transient<ControllerPtr> modelDance_;

  std::vector<ObjRef> survivors_;
  int count_ = 0;
  int picks_ = 0;
  bool ran_ = false;
  bool approaching_ = false;
};

class EliminationPalletScript final : public ComponentOf<EliminationPalletScript> {
 public:
  ObjRef nameText;
  void SetName(const std::string& name);
  void DestroyThis();
};

// The dance controller of the show's avatars: states "Idle" and "Dance" to "Dance4", triggers
// "Idle" and "Won" to "Won4". With an avatar model's clips the states play the model's own idle
// and dances (skeletal clips bind by bone name, so one controller serves every model); without
// them, simple hops, spins and sways of the avatar node stand in.
ControllerPtr MakeShowDanceController(const std::vector<ClipPtr>* modelClips = nullptr);

}  // namespace sb::game
