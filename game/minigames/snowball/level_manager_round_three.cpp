/*
 * Runs the snowball round from the arena's side. Start dresses the ground, builds the navigation,
 * hands the last-fighter wait to the shared round-two code and starts FallGroundCr, which sleeps
 * until startGame. That coroutine then draws a sequence and, piece by piece, starts an AlertCr
 * beside itself, waits, drops the piece and rebuilds the navigation. It gives up at its next check
 * once completed is set. Fighters call RandomIncreaseSize and BotDead from their own falls.
 */
#include "game/minigames/snowball/level_manager_round_three.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/fighters/built_in_player.h"
#include "game/minigames/common/round_two_start.h"
#include "game/minigames/snowball/player_controller_round_three.h"
#include "game/minigames/snowball/snowball_autoplay.h"
#include "game/minigames/snowball/snowball_look.h"
#include "game/shell/game_manager.h"

namespace sb::game {

namespace {

// Filled by the first director created and cleared by that same one; a second director alive
// beside it leaves the slot alone and is not found through Instance.
Ref<LevelManagerRoundThree> g_instance;

// A piece's own look, put back when the blink ends with the round.
struct PieceLook {
  std::shared_ptr<const MaterialData> material;
  bool hasColor = false;
  Color color;
};

MeshRenderer* PieceRenderer(Object* piece) { return piece ? piece->Get<MeshRenderer>() : nullptr; }

bool PieceGone(const ObjRef& piece) { return !piece || piece->IsDestroying() || !piece->ActiveInHierarchy(); }

void ShowAlert(Object* piece, const std::shared_ptr<const MaterialData>& alert) {
  if (MeshRenderer* r = PieceRenderer(piece)) {
    r->material = alert;
    // A colour override left in place would go on applying over the alert material; ShowOwn
    // restores it from the saved look.
    r->ClearColor();
  }
}

void ShowOwn(Object* piece, const PieceLook& look) {
  if (MeshRenderer* r = PieceRenderer(piece)) {
    r->material = look.material;
    r->hasColorOverride = look.hasColor;
    r->colorOverride = look.color;
  }
}

}  // namespace

LevelManagerRoundThree* LevelManagerRoundThree::Instance() { return g_instance.Get(); }

void LevelManagerRoundThree::OnCreate() {
  if (!g_instance) g_instance = this;
  result.SetTimeScale(1);
  startGame = false;
}

void LevelManagerRoundThree::OnDestroy() {
  if (g_instance.Get() == this) g_instance.Reset();
  snowball::UninstallAutoplay(*this);
}

void LevelManagerRoundThree::Start() {
  DressGround();
  RebuildNavigation();
  // The runner's built-in player carries on into snowball.
  if (fighters::BuiltInPlayer()) snowball::InstallAutoplay(Obj().GetEngine(), *this);
  minigames::StartLastFighterRound(
      *this, result,
      [](Object* bot) {
        if (auto* pc = bot->Get<PlayerControllerRoundThree>()) pc->LoadRandomAvatar();
      },
      [this] { Celebrate(); });
  StartTask(FallGroundCr());
}

void LevelManagerRoundThree::DressGround() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  GroundMaterialController& ground = gm->groundMaterialController();
  const std::string& material = ground.GetMaterial(roundIndex, gm->roundOneEnvironment);
  const std::string& scenery = ground.GetGameObjectByLevel(roundIndex, gm->roundOneEnvironment);
  // Moves on only for pieces that exist: with the middle one of three missing, the other two are
  // decorated as 0 and 1.
  int i = 0;
  for (const ObjRef& piece : groundPieces) {
    if (!piece) continue;
    snowball::DressPiece(piece.Get(), material);
    snowball::DecoratePiece(Obj().GetEngine(), scenery, piece.Get(), i++);
  }
}

void LevelManagerRoundThree::RebuildNavigation() {
  if (!surface) return;
  surface->Rebuild();
  ++navBuilds_;
}

// ---- the falling ground ----

Task LevelManagerRoundThree::FallGroundCr() {
  co_await WaitUntil{[this] { return startGame; }};
  if (fallSequence.empty()) {
    LogWarn("snowball", "the arena has no fall sequence; the ground stays");
    co_return;
  }
  Random& rnd = Obj().GetEngine().Rand();
  drawn_ = fallSequence[size_t(rnd.Range(0, int(fallSequence.size())))].sequences;
  // A working copy to use up from the front; drawn_ stays whole for DrawnSequence.
  std::vector<ObjRef> pieces = drawn_;
  // The count is taken before each removal: every piece of a sequence of two or more drops, and
  // a sequence of one drops nothing.
  size_t groundsLeft = pieces.size();
  co_await Wait{4.0f};
  while (groundsLeft > 1) {
    if (completed) co_return;
    ObjRef piece = pieces.front();
    if (!PieceGone(piece)) StartTask(AlertCr(piece));
    co_await Wait{3.0f};
    // The round can end during the warning, so this is asked again before the drop.
    if (completed) co_return;
    if (piece) FallGround(piece.Get());
    // With three pieces this reads 3, 2 and 1 after the successive drops, so the loop ends after
    // the third. A value above 1 also means that at least one piece is left for front().
    groundsLeft = pieces.size();
    pieces.erase(pieces.begin());
    // Runs even when the piece was already missing, so with a surface set NavigationBuilds goes up
    // by one for each step of the sequence.
    RebuildNavigation();
    co_await Wait{rnd.Range(0.5f, 3.0f)};
  }
}

void LevelManagerRoundThree::FallGround(Object* groundPiece) {
  if (!groundPiece || groundPiece->IsDestroying()) return;
  // Not ground any more: the grounded test and the navigation skip it from now on.
  groundPiece->SetLayer(0);
  // Its wavepoints go with it; a bot walking to one of them looks for another.
  std::vector<Object*> gone;
  for (Object* c : groundPiece->Children()) gone.push_back(c);
  // A null reference does not count as gone, so empty wavepoint entries stay. Only direct children
  // of the piece are matched, not deeper ones.
  auto isGone = [&gone](const ObjRef& w) { return w && std::find(gone.begin(), gone.end(), w.Get()) != gone.end(); };
  wavepoints.erase(std::remove_if(wavepoints.begin(), wavepoints.end(), isGone), wavepoints.end());
  for (Object* b : minigames::LiveBots(*this))
    if (auto* pc = b->Get<PlayerControllerRoundThree>(); pc && isGone(pc->target)) pc->target.Reset();
  // Fighters on it fall through; the piece falls under gravity and is gone 3 s later.
  if (auto* mc = groundPiece->Get<MeshCollider>()) {
    mc->SetConvex(true);
    mc->SetTrigger(true);
  }
  if (auto* bc = groundPiece->Get<BoxCollider>()) bc->SetTrigger(true);
  if (!groundPiece->Get<RigidBody>()) groundPiece->Add<RigidBody>();
  Obj().GetEngine().Destroy(groundPiece, 3.0f);
}

// The reference is taken by value because the coroutine outlives the caller's loop variable: it
// keeps its own copy across the waits.
Task LevelManagerRoundThree::AlertCr(ObjRef groundToAlert) {
  if (PieceGone(groundToAlert)) co_return;
  MeshRenderer* r = PieceRenderer(groundToAlert.Get());
  if (!r) co_return;
  PieceLook own{r->material, r->hasColorOverride, r->colorOverride};
  // Alert and own look in turn, each shorter than the last.
  static constexpr float kSteps[] = {0.5f, 0.4f, 0.4f, 0.3f, 0.3f, 0.2f, 0.2f, 0.1f, 0.1f, 0.05f};
  // Even steps show the alert and odd ones the piece's own look, so the tenth leaves its own look
  // and the loop below opens with the alert. The steps add up to 2.55 s, which leaves about 0.45 s
  // of the fastest blink before FallGroundCr drops the piece.
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    if (PieceGone(groundToAlert)) co_return;
    if (i % 2 == 0) {
      ShowAlert(groundToAlert.Get(), groundAlertMat);
    } else {
      ShowOwn(groundToAlert.Get(), own);
    }
    co_await Wait{kSteps[i]};
  }
  // Then as fast as it goes, until the piece is gone or the round is over.
  while (!PieceGone(groundToAlert)) {
    if (completed) {
      ShowOwn(groundToAlert.Get(), own);
      co_return;
    }
    ShowAlert(groundToAlert.Get(), groundAlertMat);
    co_await Wait{0.05f};
    if (PieceGone(groundToAlert)) co_return;
    ShowOwn(groundToAlert.Get(), own);
    co_await Wait{0.05f};
    co_await NextFrame();
  }
}

// ---- eliminations ----

void LevelManagerRoundThree::RandomIncreaseSize(Object* fallingBot) {
  // The falling bot has to be filtered out here because FellInWater calls this before BotDead,
  // while that bot can still be on the roster. With no other bot left, nobody grows.
  std::vector<Object*> candidates;
  for (Object* b : minigames::LiveBots(*this))
    if (b != fallingBot) candidates.push_back(b);
  if (candidates.empty()) return;
  Object* lucky = candidates[size_t(Obj().GetEngine().Rand().Range(0, int(candidates.size())))];
  if (auto* pc = lucky->Get<PlayerControllerRoundThree>()) pc->IncreaseSize();
}

void LevelManagerRoundThree::BotDead(PlayerControllerRoundThree* deadBotPC) {
  if (!deadBotPC) return;
  minigames::RemoveBot(*this, deadBotPC->GetObject());
}

std::vector<std::string> LevelManagerRoundThree::SurvivorNames() const {
  std::vector<std::string> out;
  for (Object* b : minigames::LiveBots(*this))
    if (auto* pc = b->Get<PlayerControllerRoundThree>()) out.push_back(pc->playerName);
  return out;
}

PlayerControllerRoundThree* LevelManagerRoundThree::Player() const {
  return playerObj ? playerObj->Get<PlayerControllerRoundThree>() : nullptr;
}

void LevelManagerRoundThree::Celebrate() {
  PlayerControllerRoundThree* player = Player();
  minigames::Winner w;
  w.fighter = playerObj.Get();
  // A player object without this round's controller is still passed on as the winner, only without
  // an animator or a close-up point.
  w.anim = player ? player->anim.Get() : nullptr;
  w.closeUp = player ? player->camMovePosGO.Get() : nullptr;
  minigames::CelebrateLastFighter(w, levelCam.Get());
}

}  // namespace sb::game
