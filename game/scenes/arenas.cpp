#include "game/scenes/arenas.h"

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/scenes/kit.h"
#include "game/shell/game_manager.h"
#include "game/arena/arena_scene.h"
#include "game/shell/toss_coin.h"

namespace sb::game {
namespace {

constexpr int kWalkable = 11;

// The coin toss: the coin (body and toss script) with its two faces as grandchildren, its own
// ground, the shine behind it and the status texts.
Object* BuildToss(Object* arena) {
  Object* toss = Create("Toss", arena);
  toss->SetActive(false);  // hidden until the director throws it
  toss->SetTraceName("tossGO");
  // A pad a little above the floor (its top at 0.56) for the coin to come down on.
  Object* ground = kit::Box(toss, "TossGround", {0, 0.31f, 0}, {3.4f, 0.5f, 3.4f}, Color::Hex(0x9fd8ff), true);
  ground->SetTag("TossGround");
  ground->SetLayer(kWalkable);

  Object* coin = Create("Coin", toss);
  coin->SetLocalPosition({0, 1.2f, 0});
  coin->SetLocalEuler({0, 0, 0});
  auto* body = coin->Add<RigidBody>();
  body->SetMass(1);
  body->SetKinematic(true);
  body->SetBounciness(0.2f);
  body->SetAngularDrag(2);
  coin->Add<BoxCollider>()->SetSize({2.0f, 0.16f, 2.0f});
  auto* tcs = coin->Add<TossCoinScript>();
  tcs->restHeight = 0.64f;  // on top of the toss ground
  // Throws measured on this coin and pad: each red one comes down within a few degrees of flat
  // with red up after one or two turns, each blue one with blue up after one and a half.
  tcs->forcesListRed = {{7.0f, 5.25f}, {7.5f, 5.0f}, {8.0f, 4.75f}, {9.0f, 8.5f}};
  tcs->forcesListBlue = {{7.0f, 8.0f}, {7.5f, 7.5f}, {8.0f, 7.25f}, {8.5f, 6.75f}};
  Object* model = Create("CoinModel", coin);
  kit::Disc(model, "Rim", {0, 0, 0}, 1.0f, 0.14f, Color::Hex(0xffd23f));
  // Each face reports its colour through a thin volume under the coin's other side, narrower
  // than the coin: it reaches the ground only while the coin lies (nearly) flat with this face
  // up, so a coin touching down on its rim reports nothing until it has fallen onto a side.
  struct FaceDef { const char* name; float y; Color color; TossCoinScript::Clr clr; };
  const FaceDef faces[] = {{"RedFace", 0.075f, Color::Hex(0xff3b3b), TossCoinScript::Clr::red},
                           {"BlueFace", -0.075f, Color::Hex(0x2f8cff), TossCoinScript::Clr::blue}};
  for (const FaceDef& f : faces) {
    Object* face = kit::Disc(model, f.name, {0, f.y, 0}, 0.9f, 0.02f, f.color);
    face->Add<CoinScript>()->thisColor = f.clr;
    face->Add<RigidBody>()->SetKinematic(true);
    auto* volume = face->Add<BoxCollider>();
    volume->SetSize({1.6f, 0.08f, 1.6f});
    // Centred 0.1 beyond the other side's middle: from inside the coin to 0.06 past its surface.
    volume->SetCenter({0, f.y > 0 ? -f.y - 0.1f : -f.y + 0.1f, 0});
    volume->SetTrigger(true);
  }

  Object* shine = Create("RadialShine", toss);
  // Behind the coin as the camera sees it, so the glow rings the coin and leaves its colour clear.
  shine->SetLocalPosition({0, 1.0f, -1.2f});
  auto* glow = shine->Add<WorldSprite>();
  glow->texture = BuiltinTextures::SoftDot().id;
  glow->color = Color{1.0f, 0.95f, 0.6f, 0.6f};
  glow->size = {3.5f, 3.5f};
  glow->facing = SpriteFacing::Billboard;
  glow->additive = true;
  tcs->radialShine = shine;
  auto worldText = [&](const char* name, const char* trace, const char* text, Color c, float y, float x = 0) {
    Object* o = Create(name, toss);
    if (trace) o->SetTraceName(trace);
    o->SetLocalPosition({x, 0, 0});
    auto* w = o->Add<WorldText>();
    w->offset = {0, y, 0};
    w->style.fontSize = 64;
    w->style.color = c;
    w->style.outline = true;
    w->text = text;
    return o;
  };
  tcs->tapToTossText = worldText("TapToTossText", nullptr, "Coin toss!", Color::White(), 3.2f);
  tcs->safeText = worldText("SafeText", "safeText", "", Color::Hex(0x7fc8ff), 3.2f);
  tcs->bombedText = worldText("BombedText", "bombedText", "", Color::Hex(0xff6b6b), 3.2f);
  tcs->redP = worldText("RedP", nullptr, "RED", Color::Hex(0xff6b6b), 2.2f, -3.2f);
  tcs->blueP = worldText("BlueP", nullptr, "BLUE", Color::Hex(0x7fc8ff), 2.2f, 3.2f);
  return toss;
}

}  // namespace

Object* BuildArenas(Engine& e, GameManager& gm, const std::vector<GroundData>& themes) {
  RoundOneArenaOptions options;
  options.buildToss = BuildToss;
  return BuildRoundOneArenas(e, gm, themes, options);
}

}  // namespace sb::game
