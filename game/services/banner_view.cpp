#include "game/services/banner_view.h"

#include "engine/ui/ui.h"
#include "game/services/game_application.h"

namespace sb::game {
namespace {
Ref<BannerView> g_banner;
}

BannerView* BannerView::Ensure(Engine& e) {
  if (BannerView* b = g_banner.Get(); b && &b->Obj().GetEngine() == &e) return b;
  // Over the game's panels, under the full-screen advert card (100).
  Object* root = UiBuild::CanvasRoot(e, "AdvertBanner", 90);
  root->SetSurvivesSceneLoad(true);
  root->Get<Canvas>()->clearOfReservedBottom = false;
  auto* view = root->Add<BannerView>();
  g_banner = view;
  return view;
}

void BannerView::OnCreate() {
  Object* strip = UiBuild::Node(GetObject(), "Banner", {0.5f, 1}, {0, 0}, {1080, kHeight});
  if (auto* rt = strip->Get<RectTransform>()) {
    // The whole width of the window, kHeight tall, on the bottom edge.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, kHeight};
  }
  strip->SetActive(false);
  strip->SetTraceName("advertBanner");  // traced once hidden: its hiding at start is no news
  strip->Add<Image>()->color = Color{0.07f, 0.08f, 0.14f, 0.96f};
  UiBuild::AddImage(strip, "Edge", Sprite{}, Color::Hex(0xffd23f), {0.5f, 0}, {0, 0}, {1080, 4})->raycastTarget = false;
  Image* badge = UiBuild::AddImage(strip, "Badge", Sprites::Get("pill"), Color::Hex(0xffd23f), {0, 0.5f}, {30, 0},
                                   {110, 64});
  UiBuild::AddText(badge->GetObject(), "Ad", "AD", 40, Color::Hex(0x1b1b2f), {0.5f, 0.5f}, {0, 0}, {110, 64});
  UiBuild::AddText(strip, "Line", "More games from our studio!", 40, Color::White(), {0, 0.5f},
                   {170, 0}, {860, 100});
  strip_ = strip;
}

void BannerView::LateUpdate() {
  bool up = GameApplication::Instance().IsBannerShown();
  if (up != shown_) {
    shown_ = up;
    if (strip_) strip_->SetActive(up);
  }
  // Reserved in window pixels, kept in step with the window's size.
  float pixels = up ? kHeight * Get<Canvas>()->Scale() : 0.0f;
  Engine& engine = Obj().GetEngine();
  if (Canvas::ReservedBottom(engine) != pixels) Canvas::SetReservedBottom(engine, pixels);
}

void BannerView::OnDestroy() {
  if (shown_) Canvas::SetReservedBottom(Obj().GetEngine(), 0);
}

}  // namespace sb::game
