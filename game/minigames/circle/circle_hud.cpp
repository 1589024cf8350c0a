/*
 * Lays out the circle's widgets under one hidden group and leaves the texts and the respawn card
 * in the HUD controller, where the director finds them to write scores and show the card. The
 * card's Animator runs the countdown and its FunctionalScript passes the end on to the
 * respawnTarget that ShowCircleLayout sets. The group must therefore be in place before the
 * arena's Start runs.
 */
#include "game/minigames/circle/circle_hud.h"

#include "engine/ui/ui.h"
#include "game/minigames/circle/level_manager_round_five.h"
#include "game/ui/in_game_panel.h"
#include "game/shell/functional_script.h"
#include "game/ui/palette.h"

namespace sb::game {

using namespace look;

namespace {

ControllerPtr RespawnCountdownController() {
  // Built on first use, then shared by each respawning card made later.
  static ControllerPtr c = [] {
    AnimatorControllerBuilder b("RespawnCountdown");
    // Not looped, so one showing of the card asks for one respawn.
    b.State("Countdown", Clips::Countdown("SetRespawningText", kRespawnCountdownFrom, 1, 1.0f, "RespawnPlayer")).Loop(false);
    return b.Build();
  }();
  return c;
}

Image* Pill(Object* parent, const std::string& name, Color c, Vec2 anchor, Vec2 pos, Vec2 size) {
  Image* img = UiBuild::AddImage(parent, name, Sprites::Get("pill"), c, anchor, pos, size);
  img->raycastTarget = false;  // taps go through to the joystick
  return img;
}

}  // namespace

Object* BuildCircleHud(Object* panel, InGamePanelController& hud) {
  Object* group = UiBuild::Stretch(panel, "CircleHud");
  // ShowCircleLayout picks its children by position, switching child 0 off and child 1 on, so the
  // group has to sit at index 1.
  group->SetSiblingIndex(1);
  group->SetActive(false);

  // The player's score, where the kill counter sits in the other games.
  Image* score = Pill(group, "ScorePill", Color{0, 0, 0, 0.4f}, kTopLeft, {40, 60}, {400, 110});
  hud.playerPointsTxt = Txt(score->GetObject(), "PlayerPointsText", "Your Score: 0", 48, Color::White(), kCenter,
                            {0, 0}, {370, 100}, "playerPointsTxt");
  hud.playerPointsTxt->Get<Text>()->wrap = false;

  // The leader: crown, name and points, under the clock.
  Image* leader = Pill(group, "LeaderCard", Color{0.1f, 0.05f, 0.3f, 0.55f}, kTop, {0, 240}, {660, 120});
  UiBuild::AddImage(leader->GetObject(), "CrownIcon", Sprites::Get("crown"), kGold, kLeft, {24, 0}, {100, 84})
      ->raycastTarget = false;
  hud.topPlayerTxt = Txt(leader->GetObject(), "TopPlayerText", "", 54, Color::White(), kLeft, {140, 0}, {380, 100},
                         "topPlayerTxt");
  // A long name stays on one line instead of breaking inside the card.
  hud.topPlayerTxt->Get<Text>()->wrap = false;
  hud.topPlayerPoints = Txt(leader->GetObject(), "TopPlayerPoints", "0", 64, kGold, kRight, {-30, 0}, {130, 100},
                            "topPlayerPoints");

  // The respawning card: hidden until the player falls in; its countdown plays when it shows.
  Image* card = UiBuild::AddImage(group, "RespawningImage", Sprites::Get("panel"), Color{0.1f, 0.08f, 0.35f, 0.85f},
                                  kCenter, {0, -120}, {760, 460});
  card->raycastTarget = false;
  Object* cardObj = card->GetObject();
  hud.respawningTxt = Txt(cardObj, "RespawningText", "Respawning In\n\n3", 76, Color::White(), kCenter, {0, 0},
                          {700, 420}, "respawningTxt");
  cardObj->Add<Animator>(RespawnCountdownController());
  cardObj->Add<FunctionalScript>();
  cardObj->SetTraceName("respawningImageGO");
  // Hidden only once both components are on it; RespawnPlayer switches it on again when the player
  // falls in.
  cardObj->SetActive(false);
  hud.respawningImageGO = cardObj;
  return group;
}

}  // namespace sb::game
