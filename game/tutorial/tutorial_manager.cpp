/*
 * Directs the tutorial from the first tap through both stages to the completed panel and the next
 * scene. Fighters call in with hand-overs and falls, scene clips release the countdown and the
 * final load, and coroutines handle what takes time: the stage change, the close-up, the enemy's
 * burst and the completion. Several events can ask for the same step, so flags such as
 * punchPhaseOver_, bombTransfered and completed_ let each step run once. Fighters read
 * tutorialStarted and secondTutorialStarted to know when they may move.
 */
#include "game/tutorial/tutorial_manager.h"

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/fighters/arena_camera.h"
#include "game/shell/audio_manager.h"
#include "game/shell/sound_rules.h"
#include "game/shell/profile.h"
#include "game/shell/widgets.h"
#include "game/tutorial/tutorial_fighters.h"

namespace sb::game {

namespace {

Ref<TutorialManager>& TheInstance() {
  static Ref<TutorialManager> instance;
  return instance;
}

constexpr float kCloseEnough = 0.025f;
constexpr size_t kBombPhaseText = 2;
constexpr size_t kHandOverText = 4;

void Show(const ObjRef& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

TutorialManager* TutorialManager::Instance() { return TheInstance().Get(); }

void TutorialManager::OnCreate() {
  // The first director created holds the shared slot; a later one leaves it untouched while it is
  // occupied.
  if (!TheInstance()) TheInstance() = Ref<TutorialManager>(this);
  tutorialStarted = false;
  Show(tutorialPanel, true);
}

void TutorialManager::OnDestroy() {
  // Only the holder clears the slot, so destroying a second director does not unregister the
  // first.
  if (TheInstance().Get() == this) TheInstance().Reset();
}

void TutorialManager::Start() {
  Show(dynamicJoystick, true);
  Show(loadingPanel, false);
  Show(bombTutorialGO, false);
  Show(tutorialCompletedPanel, false);
  Show(tutorialInGamePanel, false);
  Show(enemyBomb, false);
  HideAllTexts();
  Show(punchTutorialGO, true);
  bombTransfered = false;
  secondTutorialStarted = false;
  killedAmount = 0;
  ShowKilled();
  PlaySound(sounds::BackgroundMusic2);
}

void TutorialManager::PlaySound(std::string_view name) {
  AudioManager* audio = AudioManager::instance();
  if (!audio) return;
  SoundRules rules(*audio);
  // Settings are loaded for every sound, so a changed setting takes effect from the next call.
  rules.LoadSettings();
  if (IsMusic(name)) rules.PlaySound(name);
  else if (rules.doSFX) audio->Play(name);
}

void TutorialManager::Update() {
  // The first tap: a finger or the mouse going down, or a stick (keys, a pad, a script) taking
  // hold, so a player who steers without touching starts as well.
  if (tapped || !(Input::PointerPressed() || Input::VirtualStickActive())) return;
  tapped = true;
  // The fighters poll this flag in Update, so setting it is what starts them.
  tutorialStarted = true;
  HideAllTexts();
  Show(dynamicJoystick, true);
  Show(tutorialInGamePanel, true);
  Show(tutorialPanel, false);
}

void TutorialManager::LateUpdate() {
  // The close-up follows the fighter it glided to until it is released.
  if (release || !followCam_ || !followFighter_) return;
  // Holds the framing between the two glides of CloseUpCr, even while the fighter moves.
  followCam_->SetPosition(followFighter_->Position() + zoominOffset);
}

// ---- texts ----

void TutorialManager::HideAllTexts() {
  for (const ObjRef& t : textSequence) Show(t, false);
}

void TutorialManager::ShowText(size_t i, bool on) {
  // An index beyond the scene's list is ignored, so a shorter textSequence simply shows nothing.
  if (i < textSequence.size()) Show(textSequence[i], on);
}

void TutorialManager::ShowKilled() { widgets::SetText(killedText.Get(), std::to_string(killedAmount)); }

// ---- growth ----

Object* TutorialManager::BombPhaseFighter() const { return playerPlane ? playerPlane->Parent() : nullptr; }

// Growth is added, not multiplied: a fighter at scale 1 goes to 1.35, then 1.7.
void TutorialManager::Grow(Object* fighter) {
  if (fighter) fighter->SetLocalScale(fighter->LocalScale() + Vec3{kGrowth, kGrowth, kGrowth});
}

// Sound and particles only; the scale itself changes in Grow. The effect is parented to the
// fighter and so travels with it.
void TutorialManager::PlayGrowth(Object* fighter) {
  if (!fighter) return;
  PlaySound("SizeUp");
  if (!playerSizeUpEffectParticles) return;
  Object* fx = Obj().GetEngine().CloneAt(playerSizeUpEffectParticles.Get(), fighter->Position(), fighter);
  fx->SetActive(true);
}

// ---- the punch phase ----

void TutorialManager::CheckPunchDead() {
  if (!sized) {
    // Set before the task starts, so a second fall during the close-up is counted directly instead
    // of starting another one.
    sized = true;
    StartTask(CloseUpCr());  // counts this fall itself
    return;
  }
  CountPunchBot();
}

void TutorialManager::CountPunchBot() {
  ++deadIndex;
  Grow(playerOne.Get());
  ++killedAmount;
  ShowKilled();
  // Further falls can push deadIndex past three; EndPunchPhase ignores the repeats.
  if (deadIndex >= 3) EndPunchPhase();
}

void TutorialManager::PhaseOneCompleted() {
  if (playerOne) {
    auto* pc = playerOne->Get<TutorialCharacter>();
    Object* indicator = pc ? pc->indicatorGO.Get() : nullptr;
    ColourIndicator(indicator, safeIndClr, false);
    if (pc && pc->balloonGO) pc->balloonGO->SetActive(false);
    Ref<TutorialCharacter> ref(pc);
    // Punch has just played the attack state, so the run state follows 0.25 s later. The reference
    // is checked again then, because the fighter may be gone.
    Invoke(0.25f, [ref] {
      if (TutorialCharacter* c = ref.Get(); c && c->anim && c->anim->HasState("Run")) c->anim->Play("Run");
    });
  }
  EndPunchPhase();
}

void TutorialManager::EndPunchPhase() {
  // The hand-over and the falls may all arrive in one moment: the phase ends once.
  if (punchPhaseOver_) return;
  punchPhaseOver_ = true;
  HideAllTexts();
  StartTask(PhaseChangeCr());
}

// Only raises the flag; PhaseChangeCr is waiting on it and does the bursting.
void TutorialManager::BurstBalloons() { burstBalloons = true; }

Task TutorialManager::PhaseChangeCr() {
  Show(countdownTxt, true);
  co_await WaitUntil{[this] { return burstBalloons; }};
  PlaySound("Explode");
  if (Object* bots = botsParentOne.Get()) {
    // Walks a copy of the child list, so changes to the hierarchy inside the loop cannot
    // invalidate the iteration.
    for (Object* bot : std::vector<Object*>(bots->Children())) {
      if (waterExplosionFx) {
        Object* fx = Obj().GetEngine().CloneAt(waterExplosionFx.Get(), bot->Position());
        fx->SetLocalScale(fx->LocalScale() * 3.0f);
        fx->SetActive(true);
      }
      bot->SetActive(false);
    }
  }
  co_await Wait{1.0f};
  StartBombPhase();
  // Rebuilt after StartBombPhase, once the bomb stage is shown and the punch stage hidden.
  if (navMeshSurface) navMeshSurface->Rebuild();
}

void TutorialManager::StartBombPhase() {
  // This flag lets the bomb-phase fighter move and switches PhaseCamera and PhaseFighter to the
  // second stage.
  secondTutorialStarted = true;
  Grow(BombPhaseFighter());
  Show(enemyBomb, false);
  HideAllTexts();
  Show(bombTutorialGO, true);
  Show(punchTutorialGO, false);
  ColourIndicator(lTwoInd.Get(), unsafeIndClr, true);
  Show(playerBomb, true);
  ShowText(kBombPhaseText, true);
  ColourIndicator(lTwoIndAI.Get(), safeIndClr, false);
  // Re-arms HandBombToEnemy, which acts once per phase.
  bombTransfered = false;
}

// ---- the close-up ----

// The camera and the fighter of the phase being played: the close-up frames what the player is
// looking at (the punch stage's camera is hidden once the bomb stage shows).
Object* TutorialManager::PhaseCamera() const {
  return secondTutorialStarted && bombCam ? bombCam.Get() : roundOneCam.Get();
}
Object* TutorialManager::PhaseFighter() const {
  // A missing playerOne also falls back to the bomb-phase fighter.
  return secondTutorialStarted || !playerOne ? BombPhaseFighter() : playerOne.Get();
}

Task TutorialManager::GlideCr(Object* cam, Vec3 to) {
  ObjRef camRef(cam);
  // The camera is checked again on every pass because it may be destroyed while the task is
  // suspended. With camMoveSpeed 20 and a deltaTime of 0.01 a step covers 0.2 units; once within
  // kCloseEnough the camera is set exactly on the target.
  while (camRef && Distance(camRef->Position(), to) >= kCloseEnough) {
    camRef->SetPosition(MoveTowards(camRef->Position(), to, camMoveSpeed * GameTime().deltaTime));
    co_await NextFrame();
  }
  if (camRef) camRef->SetPosition(to);
}

Task TutorialManager::CloseUpCr() {
  closeUp_ = true;
  Engine& e = Obj().GetEngine();
  e.SetTimeScale(kSlowMotion);
  Object* cam = PhaseCamera();
  Object* fighter = PhaseFighter();
  if (!cam || !fighter) {
    // With nothing to frame, the fall must still be counted, because the caller left that to this
    // task.
    CountPunchBot();
    e.SetTimeScale(1);
    closeUp_ = false;
    co_return;
  }
  ObjRef camRef(cam), fighterRef(fighter);
  // Taken before the camera moves; the second glide returns to it.
  Vec3 home = cam->Position();
  auto* follow = cam->Get<CameraController>();
  // The controller is switched off for the whole close-up so that it does not compete with the
  // glides, and back on at the end.
  if (follow) follow->SetEnabled(false);
  co_await GlideCr(cam, fighter->Position() + zoominOffset);
  // LateUpdate follows only while release is false and both references are set, so the three
  // assignments together start the follow.
  release = false;
  followCam_ = camRef;
  followFighter_ = fighterRef;
  co_await Wait{0.05f};
  // Counted midway through the hold, while the camera is on the fighter. If this is the third
  // punch-phase fall, it also starts the phase change.
  CountPunchBot();
  co_await Wait{0.05f};
  release = true;
  followCam_.Reset();
  if (camRef) co_await GlideCr(camRef.Get(), home);
  if (camRef)
    if (auto* f = camRef->Get<CameraController>()) f->SetEnabled(true);
  // The completion (a third kill during the close-up) already set the time scale back to 1.
  e.SetTimeScale(1);
  closeUp_ = false;
}

// ---- the bomb phase ----

void TutorialManager::CheckKills() {
  if (!sized) {
    sized = true;
    StartTask(CloseUpCr());  // its counting step counts this kill
  } else {
    // killedAmount is the number shown and carries on from the punch phase, while killed counts
    // bomb-phase kills alone.
    ++killedAmount;
    ShowKilled();
  }
  Object* fighter = BombPhaseFighter();
  Grow(fighter);
  if (sizeUpTextPrefab && tutorialInGamePanel) {
    Object* pop = Obj().GetEngine().CloneUnder(sizeUpTextPrefab.Get(), tutorialInGamePanel.Get(), false);
    pop->SetActive(true);
  }
  PlayGrowth(fighter);
  // The comparison sees the value before the increment: kills one, two and three compare 0, 1 and
  // 2, so the third completes the tutorial.
  if (killed++ == 2) TutorialCompleted();
  ShowKilled();
}

void TutorialManager::SetBomber(bool bombed) {
  if (bombed) {
    ColourIndicator(lTwoInd.Get(), unsafeIndClr, true);
    Show(playerBomb, true);
    return;
  }
  Show(playerBomb, false);
  ColourIndicator(lTwoInd.Get(), safeIndClr, false);
  // Becoming safe means the bomb went to the enemy, so this leads to its burst and the completion.
  HandBombToEnemy();
}

void TutorialManager::BombTransfered() { HandBombToEnemy(); }

void TutorialManager::HandBombToEnemy() {
  if (bombTransfered) return;  // one hand-over, one burst
  bombTransfered = true;
  if (enemyAI)
    if (Object* model = enemyAI->Child(0))
      if (auto* a = model->GetInChildren<Animator>(true); a && a->HasState("IdleB")) a->Play("IdleB");
  Show(enemyBomb, true);
  ColourIndicator(lTwoIndAI.Get(), unsafeIndClr, true);
  HideAllTexts();
  ShowText(kHandOverText, true);
  StartTask(EnemyBurstCr());
}

Task TutorialManager::EnemyBurstCr() {
  co_await Wait{0.5f};
  Obj().GetEngine().SetTimeScale(0.2f);
  co_await Wait{0.2f};
  // The enemy may have vanished during the waits; the growth effect and completion below still
  // follow.
  if (enemyAI) {
    if (waterExplosionFx) {
      Object* fx = Obj().GetEngine().CloneAt(waterExplosionFx.Get(), enemyAI->Position() + Vec3{0, 3, 0});
      fx->SetLocalScale(fx->LocalScale() * 3.0f);
      fx->SetRotation(Quat::Euler(-90, 0, 0) * fx->Rotation());
      fx->SetActive(true);
    }
    Obj().GetEngine().Destroy(enemyAI.Get());
  }
  PlayGrowth(BombPhaseFighter());
  // The burst's slow motion ends here even when a last kill completed the tutorial meanwhile.
  Obj().GetEngine().SetTimeScale(1);
  // Does nothing when a third kill has already completed the tutorial.
  TutorialCompleted();
  Show(dynamicJoystick, false);
}

// ---- the end ----

void TutorialManager::TutorialCompleted() {
  // The last kill and the hand-over may both arrive: one completion, one write, one load.
  if (completed_) return;
  completed_ = true;
  Obj().GetEngine().SetTimeScale(1);
  PlaySound("win");
  if (Object* fighter = BombPhaseFighter()) {
    if (auto* pc = fighter->Get<TutorialCharacter>()) {
      // Makes Moving() return false, so the stick no longer steers the fighter.
      pc->finished = true;
      if (pc->anim) pc->anim->SetBool("Won", true);
      if (pc->rb) pc->rb->SetVelocity({});
    }
    if (bombCam) {
      fighter->LookAt(bombCam->Position());
      Vec3 euler = fighter->Euler();
      // LookAt may tilt the fighter towards a camera at another height; zeroing x keeps the turn
      // and drops the pitch.
      fighter->SetEuler({0, euler.y, euler.z});
    }
  }
  if (kBombPhaseText < textSequence.size() && textSequence[kBombPhaseText]) {
    Object* text = textSequence[kBombPhaseText].Get();
    if (auto* wt = text->GetInChildren<WorldText>(true)) {
      // Written directly rather than through widgets::SetText because the WorldText may sit on a
      // child, while the trace carries the parent's name.
      wt->text = kAwesome;
      if (!text->TraceName().empty()) TraceEvent("text").Str("obj", text->TraceName()).Str("text", kAwesome).Emit();
    }
  }
  StartTask(CompletedCr());
}

Task TutorialManager::CompletedCr() {
  co_await Wait{1.0f};
  // Progress is saved before the panel appears, so it is already stored when the panel's clip asks
  // for the next scene.
  Profile().SetTutorialDone();
  Show(tutorialInGamePanel, false);
  Show(tutorialCompletedPanel, true);
  HideAllTexts();
}

void TutorialManager::LoadNextScene() {
  if (loading_) return;
  // Repeated calls from the clip are ignored, so the scene load is requested once.
  loading_ = true;
  Show(loadingPanel, true);
  Obj().GetEngine().LoadScene(1);  // the game scene
}

}  // namespace sb::game
