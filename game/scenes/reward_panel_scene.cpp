/*
 * Builds a reward panel and the separate stage it films, and wires both to one controller. The
 * stage comes first, with its pedestal, gift and confetti, because the controller sits on it and
 * the panel parts made afterwards are stored in that controller's fields. Reward figures go under
 * a template root and into the controller's list in the order of the configured ids. Button
 * presses reach the controller through a checked reference, while the opening clip's event tells
 * it that the lid is off. The gift's clips find their targets by path, so object names and clip
 * paths must change together.
 */
#include "game/scenes/reward_panel_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/scenes/kit.h"
#include "game/shell/economy.h"
#include "game/ui/fit_panel.h"
#include "game/ui/palette.h"
#include "game/ui/reward_scene_controller.h"
#include "game/ui/ui_effects.h"

namespace sb::game {
namespace {

using namespace look;

using kit::ButtonObj;
using kit::Label;
using kit::Picture;

const Color kGiftPink = Color::Hex(0xff5fa2);
const Color kGiftLid = Color::Hex(0xe83f86);
const Color kRibbon = Color::Hex(0xffd23f);


// Where the film sits on the panel (centre offset and size, canvas units). The stage's texture
// has the same aspect.
const Vec2 kFilmPos{0, -150};
const Vec2 kFilmSize{1000, 1125};
// 1000 / 1125 and 512 / 576 both come to about 0.889; changing one pair alone would stretch the
// film.
constexpr int kTexW = 512, kTexH = 576;

}  // namespace

// Works out each pixel's alpha from its distance and angle about the centre, then registers the
// result by name. It can be called before every use, since a repeat call normally returns early.
void EnsureRewardRaysSprite() {
  static TextureHandle made;
  // Having made the texture once is not enough: the name must still be registered and still point
  // at that texture. Otherwise the sprite is painted and registered again.
  if (made && Sprites::Has("reward_rays") && Sprites::Get("reward_rays").texture.id == made.id) return;
  constexpr int n = 256;
  constexpr int rays = 14;
  ImageData img;
  img.width = img.height = n;
  // Starts fully transparent, so the pixels skipped outside the circle need no further work.
  img.rgba.assign(size_t(n * n * 4), 0);
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) {
      // The half pixel samples at pixel centres, which keeps the image symmetrical: columns 127
      // and 128 give -0.002 and +0.002.
      float x = (float(px) + 0.5f) / n - 0.5f, y = (float(py) + 0.5f) / n - 0.5f;
      float d = std::sqrt(x * x + y * y) * 2;  // 0 centre .. 1 edge
      if (d >= 1) continue;
      // Turns the angle into 0..1 around the circle. The jump from 1 back to 0 leaves no seam
      // because the ray count is whole, so both ends fall in the middle of a gap.
      float a = std::atan2(y, x) / 6.2831853f + 0.5f;
      float f = a * rays - std::floor(a * rays);           // 0..1 across one ray and its gap
      // Full strength within 0.24 of the ray's middle, nothing from 0.32 outwards. For example f =
      // 0.22 is 0.28 away, giving 0.04 / 0.08 = 0.5.
      float ray = std::clamp((0.32f - std::abs(f - 0.5f)) / 0.08f, 0.0f, 1.0f);  // soft edges
      float fade = std::pow(1 - d, 1.3f);
      // The rays ramp up until d = 1/6, which hides the point where they would crowd together; a
      // soft core of strength 0.6 fills that place and ends near d = 0.45.
      float alpha = ray * fade * std::clamp(d * 6, 0.0f, 1.0f) + std::pow(std::max(0.0f, 1 - d * 2.2f), 2) * 0.6f;
      uint8_t* p = &img.rgba[size_t((py * n + px) * 4)];
      p[0] = p[1] = p[2] = 255;
      // The sum can pass 1: in a ray at d = 1/6 it is about 0.79 + 0.24 = 1.03. Without the clamp
      // the byte conversion would overflow.
      p[3] = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255);
    }
  Sprite s;
  s.name = "reward_rays";
  s.texture = Textures::Create(img, true);
  s.size = {float(n), float(n)};
  // Remembered for the check at the top of the next call.
  made = s.texture;
  Sprites::Put(s);
}

namespace {

// The gift's two states: "Closed" wiggles now and then to ask for a tap; "Open" (trigger "Open")
// squashes the box, pops the lid off with a spin, calls BringObject the moment the lid is off,
// then shrinks the box away so the figure stands where it was.
ControllerPtr GiftController() {
  // Built on the first call and shared by every gift after that.
  static ControllerPtr controller = [] {
    const std::string gift = "Models/Gift", lid = "Models/Gift/Lid";
    // The wiggle takes the first 0.5 s and the gift rests for the other 1.1 s. First and last keys
    // are equal, so the loop has no jump.
    ClipPtr closed = ClipBuilder("Closed")
                         .Loop(true)
                         .Length(1.6f)
                         .Rotation(gift, {{0.0f, Quat::Euler(0, 0, 0)},
                                          {0.1f, Quat::Euler(0, 0, 7)},
                                          {0.2f, Quat::Euler(0, 0, -7)},
                                          {0.3f, Quat::Euler(0, 0, 5)},
                                          {0.4f, Quat::Euler(0, 0, -3)},
                                          {0.5f, Quat::Euler(0, 0, 0)},
                                          {1.6f, Quat::Euler(0, 0, 0)}})
                         .Scale(gift, {{0.0f, Vec3::One()},
                                       {0.08f, Vec3{1.08f, 0.92f, 1.08f}},
                                       {0.22f, Vec3{0.96f, 1.06f, 0.96f}},
                                       {0.5f, Vec3::One()},
                                       {1.6f, Vec3::One()}})
                         .Build();
    // The lid's first key must match the height BuildGift gives it (0.62), or it would jump when
    // the clip starts. The lid is switched off at 0.6 s and the whole gift at 0.72 s, just after
    // it has shrunk to a hundredth; the event at 0.3 s comes while the box is still full size.
    ClipPtr open = ClipBuilder("Open")
                       .Length(0.75f)
                       .Scale(gift, {{0.0f, Vec3::One()},
                                     {0.12f, Vec3{1.2f, 0.75f, 1.2f}},
                                     {0.26f, Vec3{0.9f, 1.18f, 0.9f}},
                                     {0.36f, Vec3::One()},
                                     {0.48f, Vec3::One()},
                                     {0.7f, Vec3{0.01f, 0.01f, 0.01f}}})
                       .Position(lid, {{0.0f, Vec3{0, 0.62f, 0}},
                                       {0.14f, Vec3{0, 0.5f, 0}},
                                       {0.3f, Vec3{0.2f, 1.7f, -0.2f}},
                                       {0.6f, Vec3{1.6f, 2.6f, -0.8f}}})
                       .Rotation(lid, {{0.0f, Quat::Identity()},
                                       {0.14f, Quat::Identity()},
                                       {0.3f, Quat::Euler(-15, 30, -35)},
                                       {0.6f, Quat::Euler(-40, 90, -80)}})
                       .Active(lid, {{0.0f, true}, {0.6f, false}})
                       .Active(gift, {{0.0f, true}, {0.72f, false}})
                       .Event(0.3f, "BringObject")
                       .Build();
    AnimatorControllerBuilder b("RewardGift");
    b.Trigger("Open");
    b.State("Closed", closed).Loop(true);
    b.State("Open", open).Loop(false);
    b.AnyTransition("Open").WhenTrigger("Open");
    b.DefaultState("Closed");
    return b.Build();
  }();
  return controller;
}

// The names "Gift" and "Lid", and the lid being a child of the gift, are what the clip paths rely
// on. The lid therefore also follows the box's wiggle and squash.
Object* BuildGift(Object* models) {
  Object* gift = Create("Gift", models);
  gift->SetLocalPosition({0, -0.62f, 0});
  kit::Box(gift, "Box", {0, 0, 0}, {1.3f, 1.0f, 1.3f}, kGiftPink, false);
  // The ribbons are slightly larger than the box (1.33 against 1.3, 1.02 against 1.0), so they
  // stand out from its faces instead of sharing a surface with them.
  kit::Box(gift, "RibbonA", {0, 0, 0}, {0.26f, 1.02f, 1.33f}, kRibbon, false);
  kit::Box(gift, "RibbonB", {0, 0, 0}, {1.33f, 1.02f, 0.26f}, kRibbon, false);
  Object* lid = Create("Lid", gift);
  lid->SetLocalPosition({0, 0.62f, 0});
  kit::Box(lid, "Top", {0, 0, 0}, {1.5f, 0.32f, 1.5f}, kGiftLid, false);
  kit::Box(lid, "RibbonA", {0, 0, 0}, {0.28f, 0.34f, 1.53f}, kRibbon, false);
  kit::Box(lid, "RibbonB", {0, 0, 0}, {1.53f, 0.34f, 0.28f}, kRibbon, false);
  Object* bowL = kit::Box(lid, "BowL", {-0.22f, 0.3f, 0}, {0.46f, 0.24f, 0.18f}, kRibbon, false);
  bowL->SetLocalEuler({0, 0, 30});
  Object* bowR = kit::Box(lid, "BowR", {0.22f, 0.3f, 0}, {0.46f, 0.24f, 0.18f}, kRibbon, false);
  bowR->SetLocalEuler({0, 0, -30});
  fighters::ShapeSphere(lid, "Knot", {0, 0.24f, 0}, 0.13f, Color::Hex(0xffb627));
  // A few sparkles around the closed gift; they go with it when it opens.
  Object* sparkles = Create("Sparkles", gift);
  auto* ps = sparkles->Add<ParticleSystem>();
  ParticlePresets::Sparkles(*ps);
  ps->shapeRadius = 0.95f;
  ps->rate = 9;
  return gift;
}

// Each disc is narrower and set higher than the one before it, so the lower ones show as rings.
void BuildPedestal(Object* models) {
  Object* p = Create("Pedestal", models);
  p->SetLocalPosition({0, -1.3f, 0});
  kit::Disc(p, "Base", {0, 0, 0}, 1.05f, 0.24f, Color::Hex(0x5b3fd1));
  kit::Disc(p, "Rim", {0, 0.13f, 0}, 0.92f, 0.05f, kGold);
  kit::Disc(p, "Top", {0, 0.16f, 0}, 0.86f, 0.03f, Color::Hex(0x7a5cff));
}

// Two cannons at the pedestal's sides shooting confetti up and inwards, for as long as the
// offer is shown.
Object* BuildConfetti(Object* models) {
  Object* root = Create("RewardConfetti", models);
  for (int side : {-1, 1}) {
    Object* o = Create(side < 0 ? "Left" : "Right", root);
    // The side's sign mirrors both place and aim: the left cannon stands at x = -1.45 and leans
    // towards +0.38, the right one the other way round.
    o->SetLocalPosition({1.45f * float(side), -1.25f, -0.4f});
    auto* ps = o->Add<ParticleSystem>();
    ParticlePresets::Confetti(*ps);
    ps->burst = 36;
    // The burst gives the opening bang; looping with a steady rate keeps confetti coming after it.
    ps->loop = true;
    ps->rate = 11;
    ps->direction = Vec3{-0.38f * float(side), 1, 0}.Normalized();
    ps->spreadDegrees = 22;
    ps->speedMin = 4.2f;
    ps->speedMax = 6.2f;
    ps->lifeMin = 1.4f;
    ps->lifeMax = 2.2f;
    ps->sizeStart = ps->sizeEnd = 0.1f;
    ps->gravityScale = 0.55f;
    ps->drag = 1.6f;
    ps->endAction = ParticleEnd::None;
  }
  return root;
}

// One reward object: the stock avatar doing item `id`'s dance, facing the camera.
Object* BuildRewardFigure(Engine& e, Object* templates, Object* avatar, int32_t id) {
  Object* r = Create("Reward" + std::to_string(id), templates);
  r->SetLocalPosition({0, -1.1f, 0});
  r->SetLocalEuler({0, 180, 0});
  auto* script = r->Add<RewardSceneObjectScript>();
  script->id = id;
  script->rotationSpeed = 55;
  script->speed = 2.6f;
  script->amount = 0.06f;
  const ShopItem* item = FindShopItem(id);
  // An id without a shop entry still gets a dance, looked up from the id itself.
  script->danceState = std::string(DanceStateFor(item ? item->dance : DanceForItem(id)));
  // Without a stock avatar a shaped one is built, so each configured id gives a figure.
  Object* figure = avatar ? e.CloneUnder(avatar, r, true) : fighters::BuildShapedAvatar(e, r, 2);
  figure->SetActive(true);
  figure->SetLocalScale(Vec3::One() * 1.15f);
  if (auto* parts = figure->Get<AvatarComponents>()) {
    // A dancer carries no bomb and throws no punch.
    if (Object* bomb = parts->bombGO.Get()) bomb->SetActive(false);
    if (Object* mega = parts->megaPunchParticlesGO.Get()) mega->SetActive(false);
  }
  return r;
}

}  // namespace

RewardPanel BuildRewardPanel(Engine& e, Object* canvas, const RewardPanelConfig& config) {
  // Must come before the radial light picture below, which asks for this sprite by name.
  EnsureRewardRaysSprite();
  RewardPanel out;

  // ---- the filmed stage ----
  Object* stage = kit::ModelStage(e, "RewardScene", config.stagePosition, kTexW, kTexH, 6.0f, 34.0f);
  if (Object* cam = stage->Child(0)) {
    cam->SetLocalPosition({0, 0.35f, 0});
    cam->SetLocalEuler({4, 0, 0});
  }
  Object* models = stage->Child(1);
  BuildPedestal(models);
  BuildGift(models);
  Object* confetti = BuildConfetti(models);
  confetti->SetActive(false);

  auto* rsc = stage->Add<RewardSceneController>();
  // The animator sits on the stage root because the clip paths start from there, at "Models".
  auto* giftAnim = stage->Add<Animator>(GiftController());
  giftAnim->keepStateOnDisable = true;  // an opened gift stays open if the panel is shown again
  rsc->giftAnim = Ref<Animator>(giftAnim);
  stage->Add<FunctionalScript>();  // the opening clip's "BringObject" reaches the controller through it
  rsc->rewardConfetti = confetti;

  Object* templates = e.CreateTemplate("RewardItems");
  // Only the first template is used; null makes each figure build its own avatar.
  Object* avatar = config.avatarTemplates.empty() ? nullptr : config.avatarTemplates.front();
  for (int32_t id : config.itemIds) rsc->rewards.push_back(BuildRewardFigure(e, templates, avatar, id));

  // ---- the panel ----
  Object* p = kit::Panel(canvas, "rewardPanel", Color::Hex(0x1b1147));
  p->Add<FitReferenceHeight>();  // the name ribbon stays clear of the buttons above the banner too
  out.panel = p;
  Picture(p, "Haze", "glow", Color::Hex(0x6b3fd8, 0.8f), kCenter, kFilmPos, {1700, 1900});
  rsc->titleText = Label(p, "Title", rsc->titleBefore, 110, kTop, {0, 150}, {1000, 170}, kGold);
  // Created before the film, so the light lies behind the figure.
  rsc->radialGO = Picture(p, "RadialLight", "reward_rays", Color{1.0f, 0.86f, 0.4f, 0.42f}, kCenter, kFilmPos,
                          {1550, 1550});
  Picture(p, "Glow", "glow", Color{1.0f, 0.92f, 0.6f, 0.55f}, kCenter, kFilmPos, {900, 900});
  kit::StagePicture(p, "RewardStage", stage, kCenter, kFilmPos, kFilmSize);

  // The offer's name on a ribbon under the figure.
  Object* ribbon = Picture(p, "ItemName", "pill", kPink, kCenter, {0, 410}, {700, 140});
  Object* tag = Picture(ribbon, "Tag", "pill", Color::Hex(0x3a1f8f), kTop, {0, -34}, {230, 60});
  Label(tag, "Caption", "DANCE", 38, kCenter, {0, 0}, {210, 56}, kGold);
  rsc->itemNameGO = ribbon;
  rsc->itemNameText = Label(ribbon, "ItemNameText", "", 76, kCenter, {0, 4}, {640, 120});

  // The stamp slammed over the figure once claimed.
  Object* stamp = UiBuild::Node(p, "ClaimedStamp", kCenter, {0, 150}, {740, 200});
  stamp->SetLocalEuler({0, 0, -9});
  Picture(stamp, "Border", "panel", Color::White(), kCenter, {0, 0}, {760, 220});
  Picture(stamp, "Plate", "panel", Color::Hex(0xff3b5c), kCenter, {0, 0}, {730, 190});
  Picture(stamp, "Check", "check", Color::White(), {0, 0.5f}, {36, 0}, {120, 120});
  Label(stamp, "Text", "CLAIMED!", 100, {0.59f, 0.5f}, {0, 0}, {500, 170});
  rsc->claimedImg = stamp;

  // The listeners hold this reference and test it, so a press after the controller is gone does
  // nothing.
  Ref<RewardSceneController> ref(rsc);
  Object* open = ButtonObj(p, "OpenButton", "OPEN", kGreen, kBottom, {0, -245}, {640, 210},
                           [ref] { if (ref) ref->OpenButton(); });
  auto* pulse = open->Add<UIScale>();
  pulse->callOnStart = true;
  pulse->distance = 0.045f;
  pulse->speed = 3.6f;
  rsc->openBtn = open;

  // Shares its place with the open button, so only one of them should be shown at a time; this one
  // starts hidden.
  Object* claim = ButtonObj(p, "ClaimButton", "", kGreen, kBottom, {0, -245}, {720, 210},
                            [ref] { if (ref) ref->ClaimButton(); });
  // The button's own caption is empty so that this one can sit left of centre: it covers -270 to
  // 130, and the badge takes 130 to 270.
  Label(claim, "ClaimLabel", "CLAIM", 92, kCenter, {-70, -4}, {400, 170});
  Object* badge = Picture(claim, "AdBadge", "circle", Color{0, 0, 0, 0.25f}, kCenter, {200, 0}, {140, 140});
  Picture(badge, "AdIcon", "video", Color::White(), kCenter, {0, 0}, {96, 96});
  auto* claimPulse = claim->Add<UIScale>();
  claimPulse->callOnStart = true;
  claimPulse->distance = 0.035f;
  claimPulse->speed = 3.2f;
  // Clips the shine to the button's shape while it is passing over.
  claim->Add<Mask>();
  auto* shine = claim->Add<UIShine>();
  shine->shine = Picture(claim, "Shine", "shine", Color{1, 1, 1, 0.5f}, kCenter, {0, 0}, {160, 260});
  // Half the button plus half the shine, 360 + 80 = 440, is where the shine lies just outside the
  // button. Change it along with either width.
  shine->offset = 440;
  // Puts the shine behind the label and the badge, which would otherwise be covered by it.
  shine->shine->SetAsFirstSibling();
  rsc->claimBtn = claim;

  rsc->noThanksBtn = ButtonObj(p, "RewardNoThanks", "No Thanks", Color{1, 1, 1, 0.16f}, kBottom, {0, -80},
                               {440, 120}, [ref] { if (ref) ref->NoThanksButton(); });

  // How the scene looks before it first starts (its start sets the same).
  for (const ObjRef& o : {rsc->claimBtn, rsc->noThanksBtn, rsc->claimedImg, rsc->itemNameGO}) o->SetActive(false);

  kit::LinkStage(p, stage);
  out.stage = stage;
  // The controller belongs to the stage, not the panel, so it lives only as long as the stage
  // does.
  out.controller = rsc;
  return out;
}

}  // namespace sb::game
