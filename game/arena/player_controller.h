// PlayerController: the one fighter of round one, for the player (isAi off) and every bot.
//
// Every fighter runs forward all the time while play is on; the player only turns, by the
// joystick, and a bot turns and runs where its navigation agent leads it. The component holds
// the fighter's bomb status (playerState and the carried bomb always change together, through
// SetThisBomber), keeps the director's bombed and safe lists fresh once a second, chooses a bot's
// targets, grows the fighter, dresses it with its avatar, and handles the water, the fountains,
// the player's loss and the return from the background.
//
// Contacts between fighters (player_contact.cpp): the punch duel decides who lands the punch,
// the game director's exchange mode decides how the bomb passes, the puncher bounces back, the
// punched one is stunned for 0.25 s and one collision counts once (a 0.35 s lock).
//
// One-shot guards: a bot is eliminated, and credits its eliminator, once (water and hazards
// alike); the player's loss runs once and, from its first moment, the round stays lost (the
// director's playerLost).
#pragma once

#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "game/arena/arena_rules.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_rules.h"
#include "game/fighters/steering.h"
#include "game/shell/game_types.h"

namespace sb::game {

class LevelManager;
class GameManager;

class PlayerController final : public ComponentOf<PlayerController>, public NameTagSource {
 public:
  Ref<RigidBody> rb;
  Ref<NavAgent> nav;
  ObjRef target;
  Ref<Animator> anim;
  Ref<LevelManager> levelManager;
  ObjRef avatarsGO;
  ObjRef bombGO;
  ObjRef hatGO;
  ObjRef megaPunchParticles;
  ObjRef Bitmoji;             // the player's downloaded-avatar store (first child: the model)
  Ref<Animator> Animation;    // the player's stock avatar's animator
  ObjRef planeGO;             // the player's stock avatar
  bool isAi = false;
  float moveSpeed = 5;        // forward run, units a second
  float turnSpeed = 10;       // the player's steering rate
  PlayersState playerState = PlayersState::bombed;
  Vec3 startPos;
  ObjRef lastTouch;           // the fighter that last punched this one
  ObjRef indicatorGO;
  ObjRef camMovePosGO;
  bool canPunch = true;
  float punchForce = 20;
  ObjRef punchFx;
  bool stunned = false;
  bool resetBool = false;
  int avatarIndex = 0;
  bool avatarAssigned = false;
  bool megaPunch = false;
  bool weaponAttack = false;
  bool highJumping = false;
  bool dodging = false;
  double lastLeave = 0;       // monotonic seconds when the app last lost focus
  bool wasPaused = false;
  PlayerAnimationType animType = PlayerAnimationType::None;
  bool speedUpActive = false;
  // The product of the multipliers the armed power-ups put on punchForce (1 while none is
  // armed). The armed strength is for punches: a blast throws its owner back without it.
  float armedPunchFactor = 1;
  // The bot's re-think period, drawn once per bot at start (4 to 8.5 s).
  float rethinkSeconds = 0;

  // ---- status ----
  void SetThisBomber(bool setBomber);
  bool IsBombed() const;
  void CheckSafe();

  // ---- bot targets ----
  void CheckIfSafeOrBombed();
  void SetNewTargetEnemy(bool anyColor);
  void SetNewTargetEnemy();
  void SetNewTargetWavepoint();
  Object* GetClossestEnemy(const std::vector<ObjRef>& list);
  Object* GetDistantWavepoint(const std::vector<ObjRef>& list);

  // ---- growth ----
  void IncreaseSize();
  void IncreaseSize(bool dontChangeSpeed);
  void IncreaseSize(bool speedChange, bool vibrate, int vibAmount);

  // ---- dressing (fighter_dressing.cpp) ----
  void LoadRandomAvatar();
  void BitmojiL();

  // ---- animation ----
  void PlayRunAnimation();
  void PlayIdleAnimation();

  // ---- contact (player_contact.cpp) ----
  bool ThisShallPunch(Object* other);
  void Punch(PlayerController* other);
  void Punch(PlayerController* other, bool switched);
  void Recoil(PlayerController* other);
  void RecoilPlayerBack(float power, Vec3 recoilVector, bool changeDirection);
  // Thrown back by a ground bomb's blast: Recoil on itself, at the punch force without the armed
  // multipliers (an armed mega punch would otherwise fling its owner far over the water).
  void BlastBack();
  void StartStun();
  // The two fighters of a punch pass through each other while it lasts (0.25 s): the punched
  // one flies along the puncher's facing, and one standing behind the puncher would otherwise
  // ram through it and hand it half the punch (a mega punch's half is enough to send the
  // puncher over the water). They sit on these two layers, which do not meet, meanwhile.
  static constexpr int kPunchingLayer = 12;
  static constexpr int kPunchedLayer = 13;
  void PassThroughFor(int layer, float seconds);
  void SwitchBombs(PlayerController* other);
  void PlayerStateChangeFx();

  // ---- eliminations and the player's loss ----
  // The player's loss during play (`how` names it in the log); runs once.
  void StartGameLost(const char* how);
  // An arena hazard (spike block, punching machine) caught this fighter: a bot credits its last
  // puncher as the water does, leaves the director's lists and is switched off; the player is
  // switched off and loses, the rest of the loss running on `hazard`. Once the round is decided
  // the fighter is only switched off. True when it counted as an elimination (once per fighter,
  // whatever else caught it in the same step). `how` goes to the log ("crushed", ...).
  bool CaughtByHazard(Component& hazard, const char* how);
  void DistanceCheck();
  void Dodge();
  bool Eliminated() const { return eliminated_; }
  bool Grounded() const;

  // ---- name tag (the ring shows the bomb status) ----
  Object* TagCamera() const override;
  const std::vector<std::string>* TagNames() const override;
  Object* IndicatorRing() const override;
  Color IndicatorColor() const override;
  bool IndicatorBombed() const override { return IsBombed(); }

  // ---- lifecycle ----
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Object& other) override;
  void OnFocus(bool focused) override;

 private:
  GameManager* Gm() const;
  void SetTimeScale(float s) const;
  // The player was handed the bomb or passed it on in play: the banner, the flash, the sting.
  void PlayerStatusChanged(bool bombed);
  void Steer(float dt);
  void SteerBot();
  void MatchBombAnimation();
  void Grow(bool speedStep);
  void GrowthEffect();
  void Eliminate();
  // The water's and the hazards' shared part: the credit to the last puncher and leaving the lists.
  void CreditAndLeave();
  void ThrowBack();
  void ApplyExchange(PlayerController* other, const arena::ExchangeResult& r, bool playerPart);
  void GiveUpRound();
  void PlayState(PlayerAnimationType t);

  Task CoinTossWaitCr();
  Task RunWaitCr();
  Task WalkingSoundCr();
  Task PunchResetCr();
  Task RecoilResetCr();
  Task StunnedCr();
  Task ContactLockCr();
  Task PassThroughCr(int token, float seconds);
  Task GameLostCr();
  Task DodgeCr();
  Task CatchUpCr(float seconds);
  bool SwapInDownloadedAvatar();  // false when the profile is not avatar-linked

  fighters::AbsenceRule absence_;
  bool eliminated_ = false;
  bool lossStarted_ = false;
  bool passingThrough_ = false;
  int homeLayer_ = 0;
  int passToken_ = 0;
  fighters::GroundedCheck grounded_;
};

}  // namespace sb::game
