// Palette as on the result screens: a deep violet backdrop, white cards with violet text, orange
// advert buttons, a big green go button and gold for what is won.
#include "game/scenes/powerup_panel_scene.h"

#include <algorithm>

#include "engine/anim/anim.h"
#include "engine/ui/ui.h"
#include "game/powerups/powerup_panel.h"
#include "game/powerups/powerup_scene.h"
#include "game/scenes/kit.h"
#include "game/ui/fit_panel.h"
#include "game/ui/palette.h"

namespace sb::game {
namespace {

using namespace look;

// The alpha of 0.88 lets a little of what is behind the panel show through; this colour fills the
// panel's own stretched image.
const Color kBackdrop{0.09f, 0.05f, 0.26f, 0.88f};
const Color kSoftViolet = Color::Hex(0x6b6496);
const Color kFrame = Color::Hex(0xeeeaff);
const Color kTrack = Color::Hex(0xd9d3f5);


// Both stages use this for width and height. The square pictures that show the film are 440, 290
// and 600 canvas units wide, so the pop-up's 600 is the one that stretches it most.
constexpr int kStageTexture = 512;  // pixels of each stage's film (square)

// Makes a picture that ignores presses, so icons laid over a button do not swallow its clicks. It
// returns the object rather than the Image, which lets callers parent to it or fetch another
// component.
Object* Img(Object* parent, const std::string& name, const std::string& sprite, Color c, Vec2 anchor, Vec2 pos,
            Vec2 size) {
  Image* img = UiBuild::AddImage(parent, name, Sprites::Get(sprite), c, anchor, pos, size);
  img->raycastTarget = false;
  return img->GetObject();
}

// A white card with its soft shadow, both under one holder (hiding the holder hides both).
Object* Card(Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Object** holderOut = nullptr,
             Color c = kCard) {
  // Offsets grow downwards, so the shadow's 14 puts it just below the card. The holder has the
  // card's size, and both children are centred in it.
  Object* holder = UiBuild::Node(parent, name + "Holder", anchor, pos, size);
  Object* shadow = Img(holder, name + "Shadow", "panel", Color{0, 0, 0, 0.3f}, kCenter, {0, 14}, size);
  shadow->Get<Image>()->borderScale = 2;
  Object* card = Img(holder, name, "panel", c, kCenter, {0, 0}, size);
  card->Get<Image>()->borderScale = 2;
  card->Get<Image>()->raycastTarget = true;  // presses on the card do not fall through
  // The return value is the card, for adding content. A caller that shows, hides or animates the
  // whole thing needs the holder, from here or through Parent(); hiding just the card would leave
  // its shadow on screen.
  if (holderOut) *holderOut = holder;
  return card;
}

// Binds a button to a component's method through a Ref that is looked up at each press. If the
// component is gone by then, the press does nothing.
template <class C>
std::function<void()> On(C* c, void (C::*op)()) {
  Ref<C> ref(c);
  return [ref, op] {
    if (C* p = ref.Get()) (p->*op)();
  };
}

// One name serves for the controller, its single state and the default state, so the clip starts
// without any trigger. With `loop` false it plays through once.
ControllerPtr OneClip(const std::string& name, ClipPtr clip, bool loop) {
  AnimatorControllerBuilder b(name);
  b.State(name, std::move(clip)).Loop(loop);
  b.DefaultState(name);
  return b.Build();
}

// Drops in with a pop when shown, on real time.
void Opening(Object* target) {
  auto* anim = target->Add<Animator>();
  anim->SetController(OneClip("Open", Clips::Pop(0.4f, 1.08f), false));
  anim->unscaled = true;
}

// Keeps the target pulsing on real time, so it goes on moving while game time is slowed or
// stopped.
void Breathing(Object* target, float period, float amount) {
  auto* anim = target->Add<Animator>();
  anim->SetController(OneClip("Pulse", Clips::Pulse(period, amount), true));
  anim->unscaled = true;
}

// Slowly turning light rays behind a model.
void Rays(Object* parent, Vec2 anchor, Vec2 pos, float size, Color c) {
  Object* glow = Img(parent, "Glow", "glow", c, anchor, pos, {size, size});
  Color ray{1, 0.78f, 0.2f, 0.45f};
  // The first strip carries the turntable and the other three are its children at 45, 90 and 135
  // degrees. One component therefore turns the whole star, and the strips stay evenly spaced over
  // the half circle.
  Object* rays = Img(glow, "Rays", "shine", ray, kCenter, {0, 0}, {size * 0.3f, size * 1.1f});
  auto* spin = rays->Add<ModelTurntable>();
  // Turning about z keeps the rays flat in the canvas plane; at 30 degrees a second a full turn
  // takes 12 seconds.
  spin->axis = {0, 0, 1};
  spin->degreesPerSecond = 30;
  for (int i = 1; i < 4; ++i)
    Img(rays, "Rays" + std::to_string(i), "shine", ray, kCenter, {0, 0}, {size * 0.3f, size * 1.1f})
        ->SetLocalEuler({0, 0, 45.0f * float(i)});
}

// The advert button's video picture (on its dark disc) and the spinner that stands in for it
// while no video is ready.
struct AdvertLook {
  Object* video = nullptr;
  Object* black = nullptr;
  Object* loading = nullptr;
};

// The button gets an empty caption because the text sits beside the icon, in a label of its own.
// `look` must not be null: it is written without a check. All three pictures are left active here,
// and the caller hands them to the controller.
Object* AdvertButton(Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, float iconSize,
                     float textSize, std::function<void()> onClick, AdvertLook* look) {
  Object* b = Btn(parent, name, "", kOrange, anchor, pos, size, std::move(onClick));
  float iconX = size.y * 0.2f;
  look->black = Img(b, "VideoBlack", "circle", Color{0.35f, 0.12f, 0, 0.35f}, kLeft, {iconX, -4}, {iconSize, iconSize});
  look->video = Img(b, "Video", "video", Color::White(), kLeft, {iconX + iconSize * 0.15f, -4},
                    {iconSize * 0.7f, iconSize * 0.7f});
  // Video and spinner share the disc's centre: 0.15 + 0.7 / 2 and 0.1 + 0.8 / 2 both give half of
  // iconSize. Either can stand in for the other without a sideways jump.
  look->loading = Img(b, "Loading", "spinner", Color::White(), kLeft, {iconX + iconSize * 0.1f, -4},
                      {iconSize * 0.8f, iconSize * 0.8f});
  // For the 320 by 140 button with an 86 icon, iconX is 28, the text starts at 120 and the label
  // is 320 - 120 - 14 = 186 wide.
  float textX = iconX + iconSize + 6;
  Object* label = Txt(b, "Label", "UNLOCK\nNOW", textSize, Color::White(), kLeft, {textX, -6},
                      {size.x - textX - 14, size.y - 16});
  label->Get<Text>()->wrap = false;
  label->Get<Text>()->lineSpacing = 0.9f;
  return b;
}

// A pill showing the season a power-up belongs to.
Object* SeasonPill(Object* parent, Vec2 anchor, Vec2 pos, Vec2 size, float textSize, bool star,
                   const std::string& trace) {
  // Returns the text, not the pill, since the text is what the controller's fields hold.
  Object* pill = Img(parent, "SeasonPill", "pill", kViolet, anchor, pos, size);
  pill->Get<Image>()->borderScale = 1.5f;
  float inset = 0;
  if (star) {
    Img(pill, "Star", "star", kGold, kLeft, {14, 0}, {size.y * 0.7f, size.y * 0.7f});
    inset = size.y * 0.7f;
  }
  // The star's width is taken off the text and half of it is added as a shift, so the text is
  // centred in the space that remains. On the 600 by 84 pill the star ends at 72.8 and the text
  // box starts at 76.8.
  Object* t = Txt(pill, "UnlockedAtText", "UNLOCKED AT SEASON 0", textSize, kGold, kCenter, {inset * 0.5f, -2},
                  {size.x - inset - 36, size.y - 8}, trace, false);
  t->Get<Text>()->wrap = false;
  return t;
}

// A framed picture for a stage's film (the panel points it at its stage when it makes them), with a glow behind the model.
Object* ModelWindow(Object* parent, Vec2 anchor, Vec2 pos, Vec2 size, std::vector<ObjRef>& pictures) {
  Object* frame = Img(parent, "ModelFrame", "panel_small", kFrame, anchor, pos, size);
  frame->Get<Image>()->borderScale = 2;
  // The mask cuts off whatever reaches past the frame, such as the glow, which is 1.1 times the
  // shorter side.
  frame->Add<Mask>();
  // The film is square, so the shorter side sets the picture's size and keeps the model
  // undistorted: a 600 by 440 frame gets a 440 picture with 80 free on each side.
  float side = std::min(size.x, size.y);
  Img(frame, "Glow", "glow", Color{1, 0.86f, 0.35f, 0.85f}, kCenter, {0, 0}, {side * 1.1f, side * 1.1f});
  Img(frame, "Floor", "shadow", Color{0.23f, 0.18f, 0.56f, 0.22f}, kCenter, {0, side * 0.36f}, {side * 0.6f, side * 0.12f});
  Object* pic = kit::StagePicture(frame, "ModelPicture", nullptr, kCenter, {0, 0}, {side, side});
  pictures.push_back(pic);
  return frame;
}

// One unlock pop-up: "UNLOCKED!", the power-up's model, name and description, and the close
// button. `top` picks the first or second slot.
Object* UnlockPopup(Object* panel, PowerupPanelController* ppc, bool top) {
  // Covers the whole panel, so the dark tint below dims the cards behind the pop-up.
  Object* p = UiBuild::Stretch(panel, top ? "TopUnlockPanel" : "BottomUnlockPanel", 0);
  p->Add<Image>()->color = Color{0.05f, 0.02f, 0.18f, 0.82f};
  p->SetTraceName(top ? "topUnlockPanel" : "bottomUnlockPanel");
  Object* card = Card(p, "PopupCard", kCenter, {0, -20}, {900, 1240});
  // The animation goes on the holder so that the shadow pops in together with the card.
  Opening(card->Parent());
  Object* frame = Img(card, "ModelFrame", "panel_small", kFrame, kTop, {0, 130}, {780, 600});
  frame->Get<Image>()->borderScale = 2;
  frame->Add<Mask>();
  Rays(frame, kCenter, {0, 0}, 760, Color{1, 0.8f, 0.25f, 0.9f});
  Img(frame, "Floor", "shadow", Color{0.23f, 0.18f, 0.56f, 0.22f}, kCenter, {0, 230}, {300, 60});
  // This picture joins the same list as the matching card's window, so the pop-up shows that
  // card's stage and needs none of its own.
  Object* pic = kit::StagePicture(frame, "ModelPicture", nullptr, kCenter, {0, 0}, {600, 600});
  (top ? ppc->stageOnePictures : ppc->stageTwoPictures).push_back(pic);
  Object* ribbon = Img(card, "Ribbon", "pill", kPink, kTop, {0, -60}, {720, 150});
  ribbon->Get<Image>()->borderScale = 2;
  Txt(ribbon, "Title", "UNLOCKED!", 100, kGold, kCenter, {0, -6}, {680, 130});
  Object* name = Txt(card, "NameText", "", 84, kViolet, kTop, {0, 755}, {820, 110},
                     top ? "topUnlockName" : "bottomUnlockName", false);
  Object* desc = Txt(card, "DescriptionText", "", 46, kSoftViolet, kTop, {0, 865}, {800, 120}, "", false);
  desc->Get<Text>()->style = FontStyle::Regular;
  if (top) {
    ppc->topNameText = name;
    ppc->topDescriptionText = desc;
  } else {
    ppc->bottomNameText = name;
    ppc->bottomDescriptionText = desc;
  }
  // The click handler keeps Refs, not raw pointers, and checks the controller before calling it.
  // Passing the pop-up itself lets one method close either of the two.
  Ref<PowerupPanelController> ref(ppc);
  ObjRef self(p);
  Object* close = Btn(card, "UnlockPopupCrossButton", "AWESOME!", kGreen, kBottom, {0, -56}, {560, 160}, [ref, self] {
    if (PowerupPanelController* c = ref.Get()) c->UnlockPopupCrossButton(self.Get());
  });
  Breathing(close, 1.0f, 0.035f);
  p->SetActive(false);
  return p;
}

}  // namespace

// Builds the whole panel under `canvas` and returns it hidden. The controller is added early
// because the buttons bind to it and the picture lists fill through it; the remaining fields are
// set as their widgets are made, all while the panel is inactive.
Object* BuildPowerupPanel(Engine& e, Object* canvas) {
  Object* p = UiBuild::Stretch(canvas, "PowerupPanel", 0);
  p->Add<FitReferenceHeight>();  // the next card stays clear of CONTINUE above the banner too
  p->Add<Image>()->color = kBackdrop;
  p->SetTraceName("powerupPanel");
  p->SetActive(false);  // hidden from the start: the controller sets up when first shown
  Img(p, "Shade", "gradient", Color{0.35f, 0.2f, 0.85f, 0.35f}, kTop, {0, 0}, {1080, 1920})
      ->Get<RectTransform>()
      ->Stretch();  // edge to edge however the panel is fitted
  auto* ppc = p->Add<PowerupPanelController>();

  // Scene data: the unlock order with one turning model per power-up, and the two stages.
  ppc->data = PowerupPanelOrder([&](Powerups type) {
    Object* t = BuildPowerupModelTemplate(e, type);
    t->SetLocalEuler({14, 0, 0});  // tipped towards the camera: the top shows a little
    t->SetLocalScale(Vec3::One() * 1.45f);
    // The spin is on the child and the tilt on its parent, so the model turns about its own tipped
    // axis instead of wobbling. A full turn takes 7.2 seconds; a template without a "Model" child
    // stands still.
    if (Object* m = t->Find("Model")) m->Add<ModelTurntable>()->degreesPerSecond = 50;
    return t;
  });
  // Two separate stages let the two slots show different power-ups at the same time.
  Object* stageOne = kit::ModelStageTemplate(e, "PowerupStageOne", kStageTexture, kStageTexture, 3.0f, 35.0f);
  Object* stageTwo = kit::ModelStageTemplate(e, "PowerupStageTwo", kStageTexture, kStageTexture, 3.0f, 35.0f);
  ppc->renderTextureOnePrefabGO = stageOne;
  ppc->renderTextureTwoPrefabGO = stageTwo;
  // The pictures are built with a null stage; this function is handed over so that they can be
  // connected once the stages exist.
  ppc->showStage = &kit::ShowStage;

  // Title.
  Txt(p, "Title", "NEW POWER-UPS", 110, kGold, kTop, {0, 90}, {1000, 150});
  Txt(p, "Subtitle", "Win matches to unlock them for round one!", 46, Color::White(), kTop, {0, 230}, {960, 70});

  // The first card: the power-up the bar is filling for.
  Object* top = Card(p, "TopCard", kTop, {0, 330}, {960, 960});
  Opening(top->Parent());
  ppc->firstUnlockedAtText = SeasonPill(top, kTop, {0, 28}, {600, 84}, 42, true, "firstUnlockedAtText");
  ModelWindow(top, kTop, {0, 130}, {600, 440}, ppc->stageOnePictures);
  // Despite the field's name, this is the large name line of the card; the caption over the bar is
  // the fixed text below.
  ppc->firstProgressText = Txt(top, "NameText", "", 84, kViolet, kTop, {0, 585}, {880, 100}, "firstProgressText", false);
  Object* desc = Txt(top, "DescriptionText", "", 44, kSoftViolet, kTop, {0, 685}, {880, 100}, "", false);
  desc->Get<Text>()->style = FontStyle::Regular;
  ppc->firstDescriptionText = desc;
  Txt(top, "ProgressCaption", "WIN TO UNLOCK", 36, kSoftViolet, kTopLeft, {40, 808}, {520, 44}, "", false)
      ->Get<Text>()
      ->alignment = TextAnchor::MiddleLeft;
  Object* track = Img(top, "ProgressTrack", "pill", kTrack, kTopLeft, {40, 860}, {520, 64});
  track->Get<Image>()->borderScale = 1.5f;
  // The fill has the track's full size and is revealed by fillAmount, not resized, so its shape is
  // not squashed: 0.25 shows 130 of the 520. It starts at 0, so the bar is empty until a value is
  // set.
  Object* fill = Img(track, "ProgressFill", "pill", kGreen, kLeft, {0, 0}, {520, 64});
  auto* fi = fill->Get<Image>();
  fi->type = ImageType::Filled;
  fi->fillMethod = FillMethod::Horizontal;
  fi->fillOrigin = 0;
  fi->borderScale = 1.5f;
  fi->fillAmount = 0;
  fill->SetTraceName("powerupFill");
  ppc->fillImage = fill;
  // Hangs 30 past the track's right end, reaching 590 on the card, which leaves 20 before the
  // advert button at 610.
  Object* lockDisc = Img(track, "LockDisc", "circle", kViolet, {1, 0.5f}, {30, 0}, {96, 96});
  Img(lockDisc, "Lock", "lock", kGold, kCenter, {0, -2}, {56, 56});
  AdvertLook topLook;
  AdvertButton(top, "UnlockNowTopRV", kTopLeft, {610, 790}, {320, 140}, 86, 44,
               On(ppc, &PowerupPanelController::UnlockNowTopRV), &topLook);
  ppc->videoImageTop = topLook.video;
  ppc->videoBlackImageTop = topLook.black;
  ppc->loadingImageTop = topLook.loading;

  // The second slot: the power-up after it, or more coming soon.
  Object* secondHolder = nullptr;
  // The first card ends at 330 + 960 = 1290, so this one starts 30 below it and ends at 1650. On a
  // 1920-high panel CONTINUE starts at 1920 - 80 - 180 = 1660, so there are just 10 units to
  // spare; making either card taller needs the others moved.
  Object* second = Card(p, "SecondCard", kTop, {0, 1320}, {960, 330}, &secondHolder);
  // The field takes the holder, so hiding the slot removes the shadow as well.
  ppc->secondRewardPanel = secondHolder;
  ModelWindow(second, kLeft, {24, 0}, {290, 290}, ppc->stageTwoPictures);
  // The negative offsets let the tag overhang the card's corner, which works because the card
  // itself has no mask.
  Object* nextTag = Img(second, "NextTag", "pill", kOrange, kTopLeft, {-14, -18}, {170, 60});
  Txt(nextTag, "Text", "NEXT", 36, Color::White(), kCenter, {0, -2}, {150, 50});
  ppc->secondNameText = Txt(second, "NameText", "", 62, kViolet, kTopLeft, {340, 26}, {600, 80}, "secondNameText", false);
  ppc->secondNameText.Get()->Get<Text>()->alignment = TextAnchor::MiddleLeft;
  Object* desc2 = Txt(second, "DescriptionText", "", 34, kSoftViolet, kTopLeft, {340, 112}, {596, 96}, "", false);
  desc2->Get<Text>()->style = FontStyle::Regular;
  desc2->Get<Text>()->alignment = TextAnchor::MiddleLeft;
  ppc->secondDescriptionText = desc2;
  // The pill ends at 670 and the advert button starts at 960 - 22 - 250 = 688, so a longer pill
  // would soon run under the button.
  ppc->secondUnlockedAtText = SeasonPill(second, kTopLeft, {340, 236}, {330, 60}, 28, false, "secondUnlockedAtText");
  AdvertLook bottomLook;
  AdvertButton(second, "UnlockNowBottomRV", kBottomRight, {-22, -22}, {250, 108}, 70, 36,
               On(ppc, &PowerupPanelController::UnlockNowBottomRV), &bottomLook);
  ppc->videoImageBottom = bottomLook.video;
  ppc->videoBlackImageBottom = bottomLook.black;
  ppc->loadingImageBottom = bottomLook.loading;

  Object* soonHolder = nullptr;
  // Has the same place and size as the second card, so just one of the two holders should be
  // active at a time. This one starts hidden.
  Object* soon = Card(p, "MoreComingSoon", kTop, {0, 1320}, {960, 330}, &soonHolder, kNight);
  ppc->moreComingSoonImage = soonHolder;
  Object* gift = Img(soon, "Gift", "gift", Color::White(), kLeft, {46, 0}, {110, 110});
  Breathing(gift, 1.4f, 0.06f);
  Img(soon, "StarTop", "star", kGold, kLeft, {130, -80}, {54, 54});
  Img(soon, "StarRight", "star", kGold, {1, 0.5f}, {-50, -40}, {80, 80});
  Img(soon, "StarSmall", "star", Color{1, 0.82f, 0.25f, 0.7f}, {1, 0.5f}, {-120, 70}, {46, 46});
  Txt(soon, "Text", "MORE COMING SOON", 64, Color::White(), kCenter, {0, -30}, {620, 100});
  Txt(soon, "Line", "New power-ups are on their way!", 36, kGold, kCenter, {0, 56}, {620, 56}, "", false);
  soonHolder->SetActive(false);

  // Continue.
  Object* go = Btn(p, "ContinueButton", "CONTINUE", kGreen, kBottom, {0, -80}, {720, 180},
                   On(ppc, &PowerupPanelController::ContinueButton));
  Breathing(go, 1.1f, 0.03f);

  // The pop-ups, over everything else on the panel.
  ppc->topUnlockPanel = UnlockPopup(p, ppc, true);
  // Made after the cards, so in each stage's picture list the card's window comes first and the
  // pop-up's picture second.
  ppc->bottomUnlockPanel = UnlockPopup(p, ppc, false);
  return p;
}

}  // namespace sb::game
