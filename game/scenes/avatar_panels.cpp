#include "game/scenes/avatar_panels.h"

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/avatars/avatars.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/dressing.h"
#include "game/scenes/kit.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"
#include "game/ui/palette.h"

namespace sb::game {
namespace {

using namespace look;
using kit::ButtonObj;
using kit::Label;
using kit::Picture;

const Color kSnapYellow = Color::Hex(0xfffc00);
const Color kInk = Color::Hex(0x1b1b2f);
Color kPurple2() { return Color::Hex(0x8e5cff); }

template <class C>
std::function<void()> On(C* c, void (C::*op)()) {
  Ref<C> ref(c);
  return [ref, op] {
    if (C* x = ref.Get()) (x->*op)();
  };
}

// The welcome stage: far from the arenas, with its own camera, light, a stand, the player's stock
// figure, the saucer with its beam, and confetti.
Object* BuildWelcomeTemplate(Engine& e, Object* stockAvatar) {
  Object* root = e.CreateTemplate("BitmojiLoadingScene");
  root->SetLocalPosition({0, 0, 600});
  auto* c = root->Add<BitmojiLoadingSceneController>();
  Object* sun = e.Create("Sun", root);
  sun->SetLocalEuler({50, 150, 0});
  sun->Add<DirectionalLight>();
  fighters::ShapeCylinder(root, "Floor", {0, -0.3f, 0}, 9.0f, 0.3f, Color::Hex(0x3b2f8f), false);
  fighters::ShapeCylinder(root, "Stand", {0, -0.1f, 0}, 1.4f, 0.2f, kGold, false);
  if (stockAvatar) {
    Object* figure = e.CloneUnder(stockAvatar, root, true);
    figure->SetName("CurrentPlayerAvatar");
    figure->SetLocalEuler({0, 180, 0});
    figure->SetActive(true);
    if (auto* ac = figure->Get<AvatarComponents>(); ac && ac->bombGO) ac->bombGO->SetActive(false);
    c->currentPlayerAvatar = figure;
  }
  Object* avatars = e.Create("Avatars", root);
  avatars->SetLocalEuler({0, 180, 0});
  c->avatarsGO = avatars;
  // The saucer that brings the avatar in.
  Object* ufo = e.Create("Saucer", root);
  ufo->SetLocalPosition({0, 3.3f, 0});
  fighters::ShapeCylinder(ufo, "Hull", {0, 0, 0}, 1.7f, 0.35f, Color::Hex(0xb8c4d6), false);
  fighters::ShapeSphere(ufo, "Dome", {0, 0.25f, 0}, 0.75f, Color::Hex(0x5ee6c8));
  for (int i = 0; i < 6; ++i) {
    float a = float(i) * 60.0f * kDeg2Rad;
    fighters::ShapeSphere(ufo, "Light", {1.45f * std::sin(a), -0.05f, 1.45f * std::cos(a)}, 0.14f, kGold);
  }
  c->alienChar = ufo;
  Object* beam = e.Create("Beam", root);
  beam->SetLocalPosition({0, 1.9f, 0});
  auto* bps = beam->Add<ParticleSystem>();
  ParticlePresets::Sparkles(*bps);
  bps->loop = true;
  bps->shapeRadius = 1.0f;
  c->ufoParticles = beam;
  Object* confetti = e.Create("Confetti", root);
  confetti->SetLocalPosition({0, 6, 0});
  auto* cps = confetti->Add<ParticleSystem>();
  ParticlePresets::Confetti(*cps);
  cps->burst = 160;
  cps->shapeRadius = 4;
  c->confettiGO = confetti;
  Object* cam = e.Create("WelcomeCamera", root);
  // The camera looks a little under the stand, so the avatar and the saucer sit in the upper
  // half of the screen, clear of the welcome panel.
  cam->SetLocalPosition({0, 3.6f, -15.0f});
  cam->LookAt(cam->Position() + Vec3{0, -4.6f, 15.0f});
  cam->Add<Camera>()->fieldOfView = 45;
  c->cam = cam;
  Object* focus = e.Create("CamFocus", root);
  focus->SetLocalPosition({0, 2.9f, -10.5f});
  c->camFocusGO = focus;
  return root;
}

}  // namespace

Object* BuildBitmojiHolder(Engine& e) {
  Object* holder = e.Create("BitmojiGO");
  holder->SetActive(false);
  return holder;
}

void BuildAvatarPanels(Engine& e, Object* canvas, GameManager& gm, Object* stockAvatar) {
  // The loader, the sign-in handler and the card's component, on one object that stays active.
  Object* loaderObj = e.Create("BitmojiLoader");
  auto* handler = loaderObj->Add<SnapKitHandler>();
  auto* loader = loaderObj->Add<BitmojiLoader>();
  auto* card = loaderObj->Add<SignInCard>();
  loader->Bitmoji = gm.BitmojiGO;
  loader->Snapkit = handler;

  // The status line of development builds: kept out of sight, its changes traced.
  Object* debug = Label(canvas, "BitmojiDebugText", "", 30, kBottom, {0, -20}, {1000, 50}, Color::White(),
                        "bitmojiDebugText");
  debug->SetActive(false);
  loader->DebugText = debug;
  if (gm.loadingPanel && gm.loadingPanel->ChildCount() > 0)
    loader->bitmojiLoadingText = Label(gm.loadingPanel->Child(0), "BitmojiLoadingText", "", 56, kCenter, {0, 80},
                                       {800, 120}, kGold, "bitmojiLoadingText");

  // The menu's Snap button (the menu hides it for a profile that already wears its own avatar)
  // opens the sign-in; the incentive popup gets a sign-in button of its own.
  if (Object* menu = gm.startPanel.Get()) {
    if (Object* snap = menu->FindDeep("SnapLoginButton"); snap && snap->Get<Button>()) {
      snap->Get<Button>()->onClick = {On(loader, &BitmojiLoader::OnButtonTap_Login)};
    } else {
      Object* b = ButtonObj(menu, "OnButtonTap_Login", "Sign in", kSnapYellow, kTopLeft, {40, 200}, {320, 140},
                            On(loader, &BitmojiLoader::OnButtonTap_Login));
      if (auto* t = b->GetInChildren<Text>(true)) t->color = kInk, t->outline = false;
      b->SetActive(!Profile().IsAvatarLinked());
    }
  }
  if (Object* popup = gm.snapIncentive.Get(); popup && popup->ChildCount() > 0) {
    Object* b = ButtonObj(popup->Child(0), "OnButtonTap_LoginThroughIncentive", "Sign in", kSnapYellow, kBottom,
                          {0, -340}, {560, 170}, On(loader, &BitmojiLoader::OnButtonTap_LoginThroughIncentive));
    if (auto* t = b->GetInChildren<Text>(true)) t->color = kInk, t->outline = false;
  }

  // The sign-in card.
  Object* p = kit::Panel(canvas, "signInCard", Color{0, 0, 0, 0.6f});
  Object* box = Picture(p, "Card", "panel", kNight, kCenter, {0, 0}, {920, 980});
  Label(box, "Title", "Sign in", 96, kTop, {0, 110}, {820, 150}, kGold);
  Label(box, "Line", "Play as your own avatar: sign in with your account.", 46, kTop, {0, 250}, {820, 150});
  card->cardGO = p;
  card->accountField = kit::Field(box, "AccountField", "Account name", kCenter, {0, -20}, {760, 130}, 32);
  card->statusText = Label(box, "SignInStatus", "", 42, kCenter, {0, 110}, {820, 100}, Color::Hex(0xffb3c7),
                           "signInStatus");
  card->submitButton = ButtonObj(box, "SignInButton", "Sign in", kSnapYellow, kBottom, {0, -250}, {560, 160},
                                 On(card, &SignInCard::SignInButton));
  if (auto* t = card->submitButton->GetInChildren<Text>(true)) t->color = kInk, t->outline = false;
  ButtonObj(box, "SignInCrossButton", "Cancel", kPink, kBottom, {0, -70}, {560, 140},
            On(card, &SignInCard::SignInCrossButton));

  // The welcome panel: the greeting first (the welcome scene writes the name into it), over the
  // lower part of the screen so the avatar stays in view.
  Object* welcome = kit::Panel(canvas, "bitmojiLoadedPanel");
  Object* greeting = Label(welcome, "Greeting", "Welcome!", 96, kBottom, {0, -620}, {980, 260}, kGold,
                           "welcomeText");
  (void)greeting;
  Label(welcome, "Line", "Your avatar is ready.", 56, kBottom, {0, -470}, {900, 90});
  ButtonObj(welcome, "BitmojiLoadedPanelContinueButton", "Continue", kGreen, kBottom, {0, -250}, {600, 190},
            [ref = Ref<GameManager>(&gm)] {
              if (GameManager* g = ref.Get()) g->BitmojiLoadedPanelContinueButton();
            });
  gm.bitmojiLoadedPanel = welcome;
  gm.bitmojiLoadingScene = BuildWelcomeTemplate(e, stockAvatar);

  // The notice line: what went wrong with the avatar, for a few seconds.
  Object* notice = Picture(canvas, "AvatarNotice", "pill", Color{0.1f, 0.05f, 0.25f, 0.9f}, kTop, {0, 700},
                           {1000, 170});
  Label(notice, "NoticeText", "", 42, kCenter, {0, 0}, {940, 150}, Color::White(), "avatarNotice");
  notice->SetActive(false);
  loader->noticeGO = notice;

  // Sharing: the menu's share button opens a card of the four shares; its line says where the
  // sticker went.
  Object* shareObj = e.Create("Sharing");
  auto* share = shareObj->Add<SnapShareScript>();
  auto* camera = shareObj->Add<CameraShareHandler>();
  Object* sp = kit::Panel(canvas, "sharePanel", Color{0, 0, 0, 0.6f});
  Object* sbox = Picture(sp, "Card", "panel", kNight, kCenter, {0, 0}, {920, 1300});
  Label(sbox, "Title", "Share a sticker", 90, kTop, {0, 100}, {820, 140}, kGold);
  ButtonObj(sbox, "ShareSticker", "Splash Brawl", Color::Hex(0x36b5ff), kTop, {0, 280}, {700, 130},
            On(share, &SnapShareScript::ShareSticker));
  ButtonObj(sbox, "ShareSticker_External", "The next game", kPurple2(), kTop, {0, 440}, {700, 130},
            On(share, &SnapShareScript::ShareSticker_External));
  ButtonObj(sbox, "ShareSticker_Themes", "This arena", Color::Hex(0x2ec4b6), kTop, {0, 600}, {700, 130},
            On(share, &SnapShareScript::ShareSticker_Themes));
  ButtonObj(sbox, "OnButtonTap_CameraShare", "Plain sticker", kPink, kTop, {0, 760}, {700, 130},
            On(camera, &CameraShareHandler::OnButtonTap_CameraShare));
  Object* shareLine = Label(sbox, "ShareStatus", "", 38, kBottom, {0, -270}, {840, 160}, Color::White(), "shareStatus");
  ButtonObj(sbox, "SharePanelCrossButton", "Close", kGreen, kBottom, {0, -90}, {520, 130}, [p = ObjRef(sp)] {
    if (GameManager* g = GameManager::Instance()) g->VibrateWithAmountAs(15);
    if (p) p->SetActive(false);
  });
  TheDesktopCreativeKit().tell = [line = ObjRef(shareLine)](const std::string& text) {
    if (auto* t = line ? line->Get<Text>() : nullptr) t->SetText(text);
  };
  if (Object* menu = gm.startPanel.Get()) {
    Object* b = ButtonObj(menu, "ShareButton", "Share", Color::Hex(0x2ec4b6), kTopRight, {-200, 200}, {220, 130},
                          [p = ObjRef(sp), line = ObjRef(shareLine)] {
                            if (GameManager* g = GameManager::Instance()) g->VibrateWithAmountAs(15);
                            if (auto* t = line ? line->Get<Text>() : nullptr) t->SetText("");
                            if (p) p->SetActive(true);
                          });
    (void)b;
  }
}

}  // namespace sb::game
