/*
 * Runs the jump-up round from the director's side: it colours the tiers, starts the wait for the
 * last fighter and keeps the tiers over the player see-through. Start does the one-time setup,
 * LateUpdate follows the player's height, and the fighters call in to ask for their tier or to
 * report that they are out. The heights of the tier objects in groundPieces decide both the fading
 * and the tier bands, so moving those objects shifts both.
 */
#include "game/minigames/jumpup/level_manager_round_six.h"

#include "engine/render/render.h"
#include "game/fighters/arena_theme.h"
#include "game/minigames/common/bot_roster.h"
#include "game/minigames/common/round_two_start.h"
#include "game/minigames/common/stick_policy.h"
#include "game/minigames/jumpup/jumpup_autoplay.h"
#include "game/minigames/jumpup/jumpup_scene.h"
#include "game/minigames/jumpup/player_controller_round_six.h"
#include "game/shell/game_manager.h"

namespace sb::game {

void LevelManagerRoundSix::OnCreate() {
  result.SetTimeScale(1);
  startGame = false;
}

// The shared round code gets two callbacks: one gives a bot its avatar, the other celebrates the
// player as the winner. The second leaves the animator and close-up null when the player's
// controller is gone.
void LevelManagerRoundSix::Start() {
  ColourTiles();
  jumpup::InstallAutoplayIfRunning(Obj().GetEngine(), *this);
  minigames::StartLastFighterRound(
      *this, result,
      [](Object* bot) {
        if (auto* pc = bot->Get<PlayerControllerRoundSix>()) pc->LoadRandomAvatar();
      },
      [this] {
        PlayerControllerRoundSix* p = Player();
        minigames::Winner w;
        w.fighter = playerObj.Get();
        w.anim = p ? p->anim.Get() : nullptr;
        w.closeUp = p ? p->camMovePosGO.Get() : nullptr;
        minigames::CelebrateLastFighter(w, levelCam.Get());
      });
}

void LevelManagerRoundSix::LateUpdate() { FadeTiersAbovePlayer(); }

void LevelManagerRoundSix::FadeTiersAbovePlayer() {
  Object* player = playerObj.Get();
  if (!player || !player->ActiveInHierarchy()) return;
  // The first tier whose tiles' tops lie above the player's feet, and every tier above it.
  float feet = player->Position().y + 0.3f;
  // The start value, one past the last tier, means that nothing fades. A player standing on tier 1
  // has feet at about 3.5; tier 2's tops at 6.4 are the first above that, so tiers 2 and 3 fade.
  int from = int(groundPieces.size());
  for (size_t i = 0; i < groundPieces.size(); ++i)
    if (groundPieces[i] && groundPieces[i]->Position().y - jumpup::kBandAboveTop > feet) {
      from = int(i);
      break;
    }
  // Recolouring walks the renderers of all tiers, so it is done only when the boundary moves. The
  // initial -1 equals no boundary, which forces the first pass.
  if (from == fadedFrom_) return;
  fadedFrom_ = from;
  std::vector<MeshRenderer*> looks;
  for (size_t i = 0; i < groundPieces.size(); ++i) {
    if (!groundPieces[i]) continue;
    float a = int(i) >= from ? aboveAlpha : 1.0f;
    looks.clear();
    groundPieces[i]->GetAllInChildren(looks, true);
    for (MeshRenderer* r : looks) {
      Color c = r->GetColor();
      c.a = a;
      r->SetColor(c);
    }
  }
}

void LevelManagerRoundSix::OnDestroy() { minigames::UninstallStickPolicy(this); }

void LevelManagerRoundSix::ColourTiles() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const std::string& material = gm->groundMaterialController().GetMaterial(roundIndex, gm->roundOneEnvironment);
  // Every tier a shade lighter than the one below it, so the steps read at a glance; the slab
  // under each tile takes the theme's edge colour.
  Color edge = fighters::LookFor(material).edge;
  for (size_t i = 0; i < groundPieces.size(); ++i) {
    if (!groundPieces[i]) continue;
    // Four tiers get 0.58, 0.72, 0.86 and 1.0 from the bottom up.
    float shade = 1.0f - 0.14f * float(groundPieces.size() - 1 - i);
    for (Object* tile : groundPieces[i]->Children()) {
      fighters::ApplyGroundMaterial(tile, material);
      if (auto* r = tile->Get<MeshRenderer>()) {
        Color c = r->GetColor();
        r->SetColor({c.r * shade, c.g * shade, c.b * shade, c.a});
      }
      if (Object* base = tile->Find("Base"))
        if (auto* r = base->Get<MeshRenderer>()) r->SetColor({edge.r * shade, edge.g * shade, edge.b * shade, 1});
    }
  }
}

const std::vector<ObjRef>& LevelManagerRoundSix::GetOrderedTransform(int tier) const {
  switch (tier) {
    case 1: return levelTwoTransforms;
    case 2: return levelThreeTransforms;
    case 3: return levelFourTransforms;
    default: return levelOneTransforms;
  }
}

// Each threshold is a tier object's height, 1.2 above its tile tops. With tops at 0, 3.2, 6.4 and
// 9.6 the bands end at 1.2, 4.4, 7.6 and 10.8, so y = 3.25 gives tier 1. A missing tier ends the
// search with 0.
int LevelManagerRoundSix::TierIndex(float y) const {
  for (int i = 0; i < 4; ++i) {
    if (size_t(i) >= groundPieces.size() || !groundPieces[size_t(i)]) return 0;
    if (y < groundPieces[size_t(i)]->Position().y) return i;
  }
  return 0;
}

void LevelManagerRoundSix::BotDead(PlayerControllerRoundSix* bot) {
  if (bot) minigames::RemoveBot(*this, bot->GetObject());
}

PlayerControllerRoundSix* LevelManagerRoundSix::Player() const {
  return playerObj ? playerObj->Get<PlayerControllerRoundSix>() : nullptr;
}

std::vector<std::string> LevelManagerRoundSix::SurvivorNames() const {
  std::vector<std::string> out;
  for (Object* b : minigames::LiveBots(*this))
    if (auto* pc = b->Get<PlayerControllerRoundSix>()) out.push_back(pc->playerName);
  return out;
}

}  // namespace sb::game
