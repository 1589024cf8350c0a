// SurvivalFighter: the fighter of the mini-games where nobody punches and the water does all the
// eliminating (jump-up, just-survive). One component for the player's fighter (isAi off) and
// every bot; a game's fighter derives from it and adds its own hazards (tiles and springs, the
// balloon's fling) through the hooks below.
//
// From play's start every fighter runs forward all the time. The player turns with the stick
// while the screen is held and the game lets it (on the floor, by default); a bot, while the game
// lets it act (on the floor, by default), walks its navigation agent to a roaming target that it
// draws at once, every 3 s, when it has none and when it comes within 3 units of it (measured on
// x and y, as the bots always have). After every frame a bot at rest by the game's rule has its
// velocity cleared, so bots do not slide. Before play and once no bot is left nobody moves.
//
// Dressing: a bot wears a random stock avatar (once); the player wears its stock avatar, which
// the avatar swap-in replaces when the profile is linked to a downloaded model; the hat hides
// unless the hat shop is on. The name tag shows the player's display name, a bot a name other
// than the player's. The running sound starts with the run and stops when the round completes.
// Every fighter asks for a rebuild of the navigation surface as it starts (cheap: a rebuild of
// unchanged geometry is skipped).
//
// Leaving the round (the water, the world's floor, the background) is round_two_fighter.h's.
#pragma once

#include <string>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/steering.h"
#include "game/minigames/common/round_two_fighter.h"
#include "game/minigames/common/round_two_result.h"
#include "game/shell/flow_seams.h"

namespace sb::game {
class GameManager;
}

namespace sb::game::minigames {

class SurvivalFighter : public Component {
 public:
  static constexpr float kThinkSeconds = 3.0f;   // a bot's new target, the player's deep-fall check
  static constexpr float kArrivedDistance = 3.0f;

  Ref<RigidBody> rb;
  Ref<NavAgent> nav;
  bool isAi = false;
  float moveSpeed = 5;
  float turnSpeed = 10;
  std::string playerName = "Ye";
  ObjRef target;
  Ref<Animator> anim;
  ObjRef avatarsGO;
  ObjRef planeGO;
  ObjRef Bitmoji;
  ObjRef hatGO;
  ObjRef megaPunchParticles;
  ObjRef camMovePosGO;  // the camera's close-up point for the winner
  bool avatarAssigned = false;
  int avatarIndex = 0;
  FocusState focus;  // wasPaused and lastLeave: the background rule

  // A bot's random stock avatar (once).
  void LoadRandomAvatar();
  bool IsGrounded() const { return grounded_.Test(Obj()); }
  bool Eliminated() const { return out_; }
  // The player's deep-fall check (every 3 s).
  void DistanceCheck();
  // A bot draws its next roaming target (nothing once no bot is left).
  virtual void SetNewTarget() = 0;

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Object& other) override;
  void OnFocus(bool focused) override;

 protected:
  // The game's director and result.
  virtual MiniGameDirector* Director() const = 0;
  virtual RoundTwoResult* Result() const = 0;
  virtual Object* LevelCam() const = 0;
  // The director takes the bot out of its roster (its BotDead).
  virtual void LeaveRoster() = 0;
  // Whether the player may turn now, whether a bot may walk its agent now, and whether a bot is
  // at rest after the frame (its velocity cleared). All three: on the floor.
  virtual bool PlayerMayTurn() const { return IsGrounded(); }
  virtual bool BotMayAct() const { return IsGrounded(); }
  virtual bool BotAtRest() const { return IsGrounded(); }
  // Another trigger than the water (a pickup, a hazard).
  virtual void OnOtherTrigger(Object& other) { (void)other; }

  bool RoundComplete() const;
  GameManager* Gm() const;

 private:
  void BotStep();
  void BitmojiL();
  Task RunWaitCr();
  Task RunningSoundCr();

  bool out_ = false;
  RepeatHandle thinkRepeat_;
  fighters::GroundedCheck grounded_;
};

// Builds a survival fighter of type `PC` (its director `lm`): the kit's body and dressing, the
// player at `playerSpeed`, a bot at the tuning's forward run on top of its agent.
template <class PC, class LM>
PC* BuildSurvivalFighter(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos, float yaw, LM* lm,
                         Object* stockAvatar, const fighters::FighterTuning& t, float playerSpeed) {
  fighters::FighterBody body = fighters::BuildFighterBody(e, parent, name, isAi, pos, yaw, t);
  auto* pc = body.object->template Add<PC>();
  pc->rb = body.rb;
  pc->isAi = isAi;
  pc->levelManager = lm;
  pc->moveSpeed = isAi ? t.botMoveSpeed : playerSpeed;
  pc->turnSpeed = t.turnSpeed;
  fighters::FighterDressing d = fighters::DressFighter(e, body.object, isAi, t, stockAvatar,
                                                       isAi ? Color::Hex(0xffffff, 0.55f) : Color::Hex(0xffe14d));
  pc->avatarsGO = d.avatars;
  if (d.plane) pc->planeGO = d.plane;
  d.tag->roundTwo = true;
  pc->camMovePosGO = d.closeUp;
  if (d.agent) pc->nav = d.agent;
  return pc;
}

}  // namespace sb::game::minigames
