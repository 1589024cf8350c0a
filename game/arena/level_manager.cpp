/*
 * Directs one arena round through tasks that wait on the game manager's flags. Start launches
 * field set-up, bot growth and the lobby avatar; set-up waits for `tapped`, growth for
 * `gameStarted`, and StartTime launches the countdown separately. The round closes either in
 * LevelCompleted, when time runs out, or in PlayerLost, and the `completed` and `playerLost` flags
 * keep the two from both happening. Tasks test those flags or their object handles again after
 * waiting, because the round or the objects may have gone meanwhile.
 */
#include "game/arena/level_manager.h"

#include <algorithm>
#include <string>

#include "engine/nav/nav.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/dressing.h"
#include "game/arena/ground_bomb.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/widgets.h"
#include "game/ui/in_game_panel.h"

namespace sb::game {

// A null object is never reported as present, even when the list holds empty handles.
bool ListHas(const std::vector<ObjRef>& list, const Object* o) {
  if (!o) return false;
  for (const ObjRef& r : list)
    if (r.Get() == o) return true;
  return false;
}

void ListAddOnce(std::vector<ObjRef>& list, Object* o) {
  if (o && !ListHas(list, o)) list.push_back(o);
}

// Removes every matching entry and keeps the order of the rest; a null `o` strips out the empty
// handles.
void ListRemove(std::vector<ObjRef>& list, const Object* o) {
  list.erase(std::remove_if(list.begin(), list.end(), [o](const ObjRef& r) { return r.Get() == o; }), list.end());
}

GameManager* LevelManager::Gm() const { return GameManager::Instance(); }

PlayerController* LevelManager::Player() const { return playerObj ? playerObj->Get<PlayerController>() : nullptr; }

void LevelManager::SetRoundTimeScale(float scale) {
  // Zero still passes, so a lost round can be stopped but not restarted or slowed.
  if (playerLost && scale != 0.0f) return;  // a lost round stays stopped
  Obj().GetEngine().SetTimeScale(scale);
}

// ---- creation and start ----

void LevelManager::OnCreate() {
  if (tossGO) tossGO->SetActive(false);
  SetRoundTimeScale(1);
  wavepointsList.clear();
  enemies.clear();
  if (wavepoints)
    for (Object* w : wavepoints->Children()) ListAddOnce(wavepointsList, w);
  if (AIBots)
    for (Object* b : AIBots->Children()) ListAddOnce(enemies, b);
  // A roster already filled in is kept; otherwise it copies the children of AIBots. `enemies` is
  // emptied and refilled by the shuffle, so allBots is the list to use for the whole roster.
  if (allBots.empty())
    for (const ObjRef& b : enemies) allBots.push_back(b);
  // Bots stay hidden until BotAppearanceCr switches them on.
  for (const ObjRef& b : enemies)
    if (b) b->SetActive(false);
  if (wavepointsList.size() < 5)
    LogWarn("arena", Obj().Name(), " has ", wavepointsList.size(), " wavepoints; five or more keep bombs apart");
  secondsLeft_ = int(gameTime);
  // Refreshes the status lists once a second; between refreshes they can lag behind the fighters'
  // real status.
  listsRepeat_ = Repeat(1.0f, [this] { ModifyLists(); });
}

void LevelManager::Start() {
  // Without a timer of its own the arena shows its seconds on the round-one HUD's timer.
  if (!timerText)
    if (GameManager* gm = Gm(); gm && gm->inGamePanel)
      if (auto* hud = gm->inGamePanel->GetInChildren<InGamePanelController>(true)) timerText = hud->timerTxt;
  if (timerText && timerText->TraceName().empty()) timerText->SetTraceName("timerText");
  SetRoundTimeScale(1);
  blockMoves = false;
  hasKey = false;
  SetGround();
  StartTask(FieldSetUpCr());
  StartTask(BotGrowthCr());
  StartTask(LobbyAvatarCr());
}

// ---- field set-up ----

Task LevelManager::FieldSetUpCr() {
  co_await WaitUntil{[this] {
    GameManager* gm = Gm();
    return gm && gm->tapped;
  }};
  // Bots are dressed before the shuffle starts, so their models are in place when SetThisBomber
  // gives out the bombs.
  for (const ObjRef& b : std::vector<ObjRef>(allBots))
    if (b)
      if (auto* pc = b->Get<PlayerController>()) pc->LoadRandomAvatar();
  StartTask(BomberShuffleCr());
  Random& rnd = Obj().GetEngine().Rand();
  // The loop runs over a copy because it pauses each frame, and GetRandomAliveBotInt may erase
  // from allBots in between.
  for (const ObjRef& b : std::vector<ObjRef>(allBots)) {
    StartTask(BotAppearanceCr(b, rnd.Range(0.0f, 2.0f)));
    co_await NextFrame();
  }
  ModifyLists();
}

// The handle is taken by value so that it lives in the task itself, which outlasts the loop that
// started it. It is tested again after each wait, as the bot may be destroyed meanwhile.
Task LevelManager::BotAppearanceCr(ObjRef bot, float delay) {
  co_await Wait{delay};
  if (!bot) co_return;
  bot->SetActive(true);
  co_await Wait{1.0f};
  if (!bot) co_return;
  auto* pc = bot->Get<PlayerController>();
  if (pc && pc->isAi) {
    // Applies the bot's present status again now that it is active; the shuffle may have set it
    // while the bot was still hidden.
    pc->SetThisBomber(pc->playerState == PlayersState::bombed);
    bot->Rotate({0, Obj().GetEngine().Rand().Range(0.0f, 360.0f), 0}, true);
  }
}

Task LevelManager::BomberShuffleCr() {
  // Counted before the loop, which empties `enemies`.
  int total = arena::BomberCount(int(enemies.size()));
  Random& rnd = Obj().GetEngine().Rand();
  // One bot a frame leaves `enemies` for `shuffled` in a uniform random order.
  while (!enemies.empty()) {
    int i = rnd.Range(0, int(enemies.size()));
    Object* o = enemies[size_t(i)].Get();
    // OnCreate fills `enemies` without duplicates, so each draw moves one bot across and the loop
    // ends after as many frames as there are bots.
    if (!ListHas(shuffled, o)) {
      shuffled.push_back(enemies[size_t(i)]);
      enemies.erase(enemies.begin() + i);
    }
    co_await NextFrame();
  }
  enemies = shuffled;
  // Everyone is made safe first, then the first `total` bots of the shuffled order become bombers.
  // As the order is random, so is the choice.
  for (const ObjRef& b : enemies)
    if (b)
      if (auto* pc = b->Get<PlayerController>()) pc->SetThisBomber(false);
  int made = 0;
  for (const ObjRef& b : enemies) {
    if (made >= total) break;
    if (b)
      if (auto* pc = b->Get<PlayerController>()) pc->SetThisBomber(true);
    ++made;
  }
  // Files the new statuses at once instead of waiting for the next one-second refresh.
  ModifyLists();
  co_await NextFrame();
}

// ---- lists ----

void LevelManager::ModifyLists() {
  auto add = [this](Object* o) {
    if (!o) return;
    auto* pc = o->Get<PlayerController>();
    if (!pc) return;
    if (pc->playerState == PlayersState::safe) ListAddOnce(safeList, o);
    else ListAddOnce(bombList, o);
  };
  add(playerObj.Get());
  for (const ObjRef& b : allBots) add(b.Get());
}

// The index fits allBots only until that list next changes, so use it before any wait. A negative
// result means there is no bot left; one that is merely inactive still counts.
int LevelManager::GetRandomAliveBotInt() {
  // Bots destroyed meanwhile leave the list first.
  allBots.erase(std::remove_if(allBots.begin(), allBots.end(), [](const ObjRef& r) { return !r; }), allBots.end());
  return arena::RandomIndex(int(allBots.size()), Obj().GetEngine().Rand());
}

Object* LevelManager::GetUniqueWavepoint() {
  // A wavepoint destroyed meanwhile leaves the list (and the picker's memory of it).
  for (size_t i = wavepointsList.size(); i-- > 0;)
    if (!wavepointsList[i]) {
      // Going from the back keeps the indices still to be visited valid: with 2 and 4 gone, 4 is
      // erased first and 2 keeps its place. The picker remembers indices, so it must be told of
      // each removal in the same order.
      wavepointsList.erase(wavepointsList.begin() + long(i));
      picker_.Forget(int(i));
    }
  int i = picker_.Pick(int(wavepointsList.size()), Obj().GetEngine().Rand());
  if (i < 0) return nullptr;
  Object* w = wavepointsList[size_t(i)].Get();
  // Keeps the last three points: A, B, C followed by D becomes B, C, D. The choice itself rests on
  // picker_, not on this list.
  if (uniquePoints.size() > 2) uniquePoints.erase(uniquePoints.begin());
  uniquePoints.push_back(w);
  return w;
}

std::vector<Object*> LevelManager::PowerupsOnTheFloor() {
  // Power-ups that were destroyed or switched off are dropped here, so the pointers returned are
  // live ones.
  std::erase_if(placedPowerups_, [](const ObjRef& r) { return !r || !r->ActiveInHierarchy(); });
  std::vector<Object*> out;
  for (const ObjRef& r : placedPowerups_) out.push_back(r.Get());
  return out;
}

// Calling an empty std::function would throw, so an unset source counts as having no power-up to
// place.
Object* LevelManager::GetPowerupGO() { return powerupSource ? powerupSource() : nullptr; }

// ---- ground bombs and power-ups ----

void LevelManager::BringBomb() {
  // Counts requests, including those refused because the round is over.
  ++bombsBrought;
  if (completed || playerLost) return;
  StartTask(BringBombCr());
}

Task LevelManager::BringBombCr() {
  co_await Wait{0.5f};
  // The round may have ended during the half second, so the flags are tested again before a
  // wavepoint is used up.
  if (completed || playerLost || !bombGO) co_return;
  Object* w = GetUniqueWavepoint();
  if (!w) co_return;
  Object* tmpl = bombGO.Get();
  Vec3 p = w->Position();
  // The wavepoint gives x and z, the template its own height: a point at (3, 0, 7) and a template
  // at y 1.2 place the bomb at (3, 1.2, 7).
  Vec3 at{p.x, tmpl->Position().y, p.z};
  Object* bomb = Obj().GetEngine().CloneAt(tmpl, at, tmpl->Rotation());
  // The bomb needs this link to ask for its successor when it goes off; without it the chain of
  // bombs stops.
  if (auto* bs = bomb ? bomb->Get<BomberScript>() : nullptr) bs->levelManager = this;
}

void LevelManager::BringPowerup() {
  ++powerupsBrought;
  if (completed || playerLost) return;
  StartTask(BringPowerupCr());
}

Task LevelManager::BringPowerupCr() {
  co_await Wait{0.5f};
  if (completed || playerLost) co_return;
  Object* w = GetUniqueWavepoint();  // taken first: a power-up that cannot be placed still uses it
  Object* tmpl = GetPowerupGO();
  if (!w || !tmpl) co_return;
  Vec3 p = w->Position();
  // The clone goes under the arena's parent, beside this object and not beneath it.
  Object* pu = Obj().GetEngine().CloneAt(tmpl, {p.x, tmpl->Position().y, p.z}, tmpl->Rotation(), Obj().Parent());
  // The pickup's own component takes its director from the arena it lands in.
  if (pu) placedPowerups_.push_back(pu);
}

// ---- the round ----

void LevelManager::StartTime() {
  if (timerStarted) return;  // one timer per round
  timerStarted = true;
  TraceEvent("round").Str("game", "bombTag").Str("op", "start").Emit();
  StartTask(RoundTimerCr());
}

Task LevelManager::RoundTimerCr() {
  // The fraction is dropped, so 60.9 counts as 60. The loop lowers t before showing it: 60 shows
  // "59" at once and "0" during the last second, for 60 waits in all. gameTime must not be
  // negative, as the loop ends only at exactly 0.
  int t = int(gameTime);
  secondsLeft_ = t;
  while (t != 0) {
    if (playerLost) co_return;
    --t;
    secondsLeft_ = t;
    widgets::SetText(timerText.Get(), std::to_string(t));
    // The fuse burns audibly through the last five seconds.
    if (t >= 1 && t <= 5)
      if (GameManager* gm = Gm()) gm->PlaySound(sounds::Fuse);
    if (t == 3 && timerText && timerText->Parent())
      if (auto* a = timerText->Parent()->Get<Animator>()) a->SetTrigger("Pop");
    co_await Wait{1.0f};
  }
  // Catches a loss during the last second, after the loop's own test.
  if (playerLost) co_return;
  SetRoundTimeScale(0.2f);
  // This wait runs on game time, so at 0.2 speed the half second lasts about 2.5 real seconds.
  co_await Wait{0.5f};
  LevelCompleted();
}

void LevelManager::LevelCompleted() {
  if (completed || playerLost) return;  // a lost round is never won afterwards; one end only
  GameManager* gm = Gm();
  if (gm) {
    gm->FirstGameCompleted();
    gm->VibrateWithAmountAs(30);
  }
  // Set before anything bursts, so that a bomb or power-up requested from here on is refused.
  completed = true;
  blockMoves = true;
  ModifyLists();
  PlayerController* player = Player();
  // The outcome, and who bursts, are read from the fighters' status now (not from the lists,
  // which may be up to a second old).
  bool won = player && player->playerState == PlayersState::safe;
  // The bursting fighters are gathered before the first is switched off, so hiding one cannot
  // affect who else is chosen.
  std::vector<Object*> bursting;
  if (player && !won) bursting.push_back(player->GetObject());
  for (const ObjRef& b : allBots)
    if (b && b->ActiveInHierarchy())
      if (auto* pc = b->Get<PlayerController>(); pc && pc->playerState == PlayersState::bombed) bursting.push_back(b.Get());
  for (Object* f : bursting) {
    if (gm && gm->waterExplosionFx) {
      Object* fx = Obj().GetEngine().CloneAt(gm->waterExplosionFx.Get(), f->Position() + Vec3{0, 1, 0}, Quat::Identity());
      if (fx) {
        fx->SetLocalScale(fx->LocalScale() * 2.0f);
        // Together with the offset in CloneAt this puts the splash 3 units above the fighter.
        fx->SetPosition(fx->Position() + Vec3{0, 2, 0});
      }
    }
    // Fighters are hidden, not destroyed: they stay in allBots, and EndRoundVisuals passes over
    // them because they are inactive.
    f->SetActive(false);
    if (gm) gm->PlaySound("Explode");
  }
  // Normal speed returns before the end visuals, whose one-second delays would otherwise start in
  // slow motion.
  SetRoundTimeScale(1);
  playerWon = won;
  roundDecided = true;
  TraceEvent("round").Str("game", "bombTag").Str("op", "end").Bool("won", won).Emit();
  EndRoundVisuals(won);
}

void LevelManager::EndRoundVisuals(bool won) {
  GameManager* gm = Gm();
  Random& rnd = Obj().GetEngine().Rand();
  PlayerController* player = Player();
  // The safe bots dance (the player dances its own chosen dance below).
  for (const ObjRef& b : allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    auto* pc = b->Get<PlayerController>();
    if (!pc || pc->playerState != PlayersState::safe || !pc->anim) continue;
    int v = rnd.Range(0, 3);
    pc->anim->Play(Economy::GetRandomDanceState(rnd));
    pc->anim->SetInt("VictoryRandom", v);
  }
  if (player && player->anim && won) {
    std::string dance = gm ? gm->GetEconomy().GetCurrentDanceAnimation() : std::string("Won");
    player->anim->SetBool(dance, true);
    player->anim->SetInt("VictoryRandom", rnd.Range(0, 3));
  }
  // The dances above work without a game manager; the panels and sounds below need one.
  if (!gm) return;
  gm->PanelActive(gm->inGamePanel.Get(), false);
  gm->PanelActive(gm->joystickGO.Get(), false);
  gm->PanelActive(gm->dynamicJoystickRoundTwo.Get(), false);
  if (won) {
    gm->PanelActive(gm->GetConfettiGO(), true);
    gm->PanelActive(gm->levelFailedPanel.Get(), false);
    // The callback captures nothing and looks up the game manager when it runs, so one that has
    // gone by then is simply skipped.
    Invoke(1.0f, [] {
      if (GameManager* g = GameManager::Instance()) g->PanelActive(g->levelCompletePanel.Get(), true);
    });
    gm->PlaySound("win", 0.25f);
    if (levelCam)
      if (auto* cc = levelCam->Get<CameraController>()) cc->FocusCameraOnPlayer();
    if (player && player->indicatorGO) player->indicatorGO->SetActive(false);
    gm->toAnimate = true;
  } else {
    gm->PanelActive(gm->levelFailedPanel.Get(), true);
    gm->PanelActive(gm->levelCompletePanel.Get(), false);
    gm->PanelActive(gm->chestPanel.Get(), false);
    Invoke(1.0f, [] {
      if (GameManager* g = GameManager::Instance()) g->LevelFail();
    });
    gm->PlaySound("Lose", 0.25f);
  }
}

// Only records the loss: it neither stops time nor shows a panel. From here SetRoundTimeScale
// accepts nothing but 0, and the countdown, growth and placement tasks leave at their next test.
void LevelManager::PlayerLost(const char* how) {
  if (playerLost || completed) return;
  playerLost = true;
  roundDecided = true;
  playerWon = false;
  LogInfo("arena", "the player is out (", how, ")");
  TraceEvent("round").Str("game", "bombTag").Str("op", "end").Bool("won", false).Emit();
}

// ---- bot growth ----

Task LevelManager::BotGrowthCr() {
  co_await WaitUntil{[this] {
    GameManager* gm = Gm();
    return gm && gm->gameStarted;
  }};
  co_await Wait{3.0f};
  Random& rnd = Obj().GetEngine().Rand();
  for (;;) {
    if (completed || playerLost) co_return;
    // With the 3 s before the loop, the first growth comes 5 to 8.5 s after the game starts.
    co_await Wait{rnd.Range(2.0f, 5.5f)};
    if (completed || playerLost) co_return;
    int i = GetRandomAliveBotInt();
    if (i < 0) co_return;
    // No wait lies between drawing the index and using it, and the draw has just removed destroyed
    // bots, so the handle is live.
    if (auto* pc = allBots[size_t(i)]->Get<PlayerController>()) pc->IncreaseSize();
    co_await NextFrame();
  }
}

// ---- ground dressing ----

void LevelManager::SetGround() {
  // Scenery from an earlier call goes first, so calling this again replaces it instead of stacking
  // a second set.
  if (groundIns) {
    Obj().GetEngine().Destroy(groundIns.Get());
    groundIns.Reset();
  }
  GameManager* gm = Gm();
  if (!gm) return;
  GroundMaterialController& gmc = gm->groundMaterialController();
  // The index is fetched once and used for both material and scenery, so the two belong to the
  // same theme.
  int listIndex = gmc.GetListIndex();
  gm->roundOneEnvironment = listIndex;
  const std::string& material = gmc.GetMaterial(roundIndex, listIndex);
  for (const ObjRef& piece : groundPieces) fighters::ApplyGroundMaterial(piece.Get(), material);
  groundIns = fighters::BuildScenery(Obj().GetEngine(), gmc.GetGameObjectByLevel(roundIndex, listIndex), Obj().Parent());
}

void LevelManager::GrowPlayer() {
  if (auto* pc = playerObj ? playerObj->Get<PlayerController>() : nullptr) pc->IncreaseSize();
}

// ---- the lobby avatar ----

Task LevelManager::LobbyAvatarCr() {
  if (!playersPlace) co_return;
  GameManager* gm = Gm();
  Object* clone = nullptr;
  bool linked = gm && gm->GetEconomy().GetProfile().IsAvatarLinked();
  if (linked) {
    co_await WaitUntil{[this] {
      // The wait also ends when the avatar can no longer be shown, such as when the stand or the
      // holder is gone; the tests after it tell those cases from success.
      GameManager* g = Gm();
      return !g || !g->BitmojiGO || g->BitmojiGO->ChildCount() > 0 || !playersPlace;
    }};
    gm = Gm();
    if (!playersPlace || !gm || !gm->BitmojiGO || gm->BitmojiGO->ChildCount() == 0) co_return;
    clone = Obj().GetEngine().CloneUnder(gm->BitmojiGO->Child(0), playersPlace.Get());
    if (auto* holder = clone->Get<AnimHolder>(); holder && holder->animGO) lobbyPlayerAnim = holder->animGO->Get<Animator>();
  } else {
    if (!normalPlayerBitmojiPrefab) co_return;
    clone = Obj().GetEngine().CloneUnder(normalPlayerBitmojiPrefab.Get(), playersPlace.Get());
    clone->SetActive(true);
    lobbyPlayerAnim = clone->GetInChildren<Animator>();
    if (auto* ac = clone->Get<AvatarComponents>(); ac && ac->bombGO) ac->bombGO->SetActive(false);
  }
  clone->SetLocalPosition({});
  clone->SetLocalEuler({0, 180, 0});
  if (lobbyPlayerAnim) {
    // The controller is swapped before the triggers are set, so they go to the one that will play
    // them.
    if (lobbyAnimController) lobbyPlayerAnim->SetController(lobbyAnimController);
    lobbyPlayerAnim->SetTrigger("Idle");
    lobbyPlayerAnim->SetTrigger(gm ? gm->GetEconomy().GetCurrentDanceAnimation() : std::string("Won"));
  }
  playersPlace->GetOrAdd<RotateOnDrag>()->rotateWithSpeed = true;
}

void LevelManager::UpdateDance() {
  if (!lobbyPlayerAnim) return;
  // A trigger stays set until a transition uses it, so earlier dances are cleared first; otherwise
  // an old one could play instead of the new choice.
  for (const char* t : {"Won", "Won0", "Won1", "Won2", "Won3", "Won4"}) lobbyPlayerAnim->ResetTrigger(t);
  GameManager* gm = Gm();
  lobbyPlayerAnim->SetTrigger(gm ? gm->GetEconomy().GetCurrentDanceAnimation() : std::string("Won"));
}

// Turning and shrinking run side by side while RemoveStandCr waits for the player's fighter; its
// `removed` flag then stops the other two, finished or not.
void LevelManager::DestroyLobbyBitmoji() {
  if (!playersPlace || removed) return;
  StartTask(TurnStandCr());
  StartTask(ShrinkStandCr());
  StartTask(RemoveStandCr());
}

Task LevelManager::TurnStandCr() {
  if (lobbyPlayerAnim) lobbyPlayerAnim->SetTrigger("Idle");
  for (;;) {
    if (removed || !playersPlace) co_return;
    Vec3 e = playersPlace->LocalEuler();
    // Each frame adds speed times dt, 0.2 degrees at speed 10 and dt 0.02, and an overshoot is set
    // back to exactly 180: 179.9 goes to 180.1, then 180.
    if (e.y > 180.0f) {
      playersPlace->SetLocalEuler({e.x, 180.0f, e.z});
      co_return;
    }
    playersPlace->SetLocalEuler({e.x, e.y + lobbyPlayerRotationSpeed * GameTime().deltaTime, e.z});
    co_await NextFrame();
  }
}

Task LevelManager::ShrinkStandCr() {
  for (;;) {
    if (removed || !playersPlace) co_return;
    // Read anew each frame, so the stand follows the fighter's scale if it changes.
    Vec3 target = playerObj ? playerObj->LocalScale() : Vec3::One();
    Vec3 s = playersPlace->LocalScale();
    // Shrinks to half a unit above the fighter's scale. With a target of 1 and steps of 0.2, a
    // stand at 3 falls to 1.4 in eight frames and is then set to 1.5.
    if (s.y >= target.y + 0.5f) {
      float d = lobbyPlayerSizeFactor * GameTime().deltaTime;
      playersPlace->SetLocalScale(s - Vec3{d, d, d});
    } else {
      playersPlace->SetLocalScale(target + Vec3{0.5f, 0.5f, 0.5f});
      co_return;
    }
    co_await NextFrame();
  }
}

Task LevelManager::RemoveStandCr() {
  // TossLanded activates the fighter, which lets this go on, so the stand stays until the fighter
  // can take its place.
  co_await WaitUntil{[this] { return !playerObj || playerObj->ActiveInHierarchy(); }};
  // Raised before the destroy so that the turning and shrinking tasks leave the stand alone from
  // now on.
  removed = true;
  if (playersPlace) Obj().GetEngine().Destroy(playersPlace.Get());
}

// ---- the coin toss and navigation ----

void LevelManager::TossLanded(bool bomber) {
  // The toss shows the player's fighter; its status is taken by the fighter itself once the toss
  // reports startGame (it reads the landing colour then).
  playerBomber = bomber;
  // Activating the fighter also releases RemoveStandCr, so the colour is stored before this.
  if (playerObj) playerObj->SetActive(true);
}

void LevelManager::RebuildNavigation() {
  ++navigationBuilds;
  if (auto* surface = Obj().GetInChildren<NavSurface>(true)) surface->Rebuild();
}

}  // namespace sb::game
