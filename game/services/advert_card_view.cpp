/*
 * Keeps one advert card, draws it and registers it with GameApplication. Ensure puts the countdown
 * and this view side by side on one canvas object, and OnCreate lays out the hidden panel. Update
 * then polls the countdown to show, hide or relabel that panel, so the countdown needs no
 * knowledge of its drawing.
 */
#include "game/services/advert_card_view.h"

#include <string>

#include "engine/ui/ui.h"
#include "game/services/banner_view.h"
#include "game/services/game_application.h"
#include "game/services/more_games_card.h"

namespace sb::game {
namespace {
Ref<CountdownAdvertCard> g_card;
}

CountdownAdvertCard* AdvertCardView::Ensure(Engine& e) {
  // A card from another engine is not reused: a new one is built and takes its place in g_card. A
  // reused card is registered again.
  if (CountdownAdvertCard* card = g_card.Get(); card && &card->Obj().GetEngine() == &e) {
    GameApplication::Instance().SetAdvertCard(card);
    return card;
  }
  BannerView::Ensure(e);
  MoreGamesCard::Ensure(e);
  Object* root = UiBuild::CanvasRoot(e, "AdvertCard", 100);
  root->SetSurvivesSceneLoad(true);
  root->Get<Canvas>()->clearOfReservedBottom = false;  // a full-screen advert covers the banner too
  // Added before the view, whose OnCreate looks it up for the close button.
  auto* card = root->Add<CountdownAdvertCard>();
  root->Add<AdvertCardView>();
  g_card = card;
  GameApplication::Instance().SetAdvertCard(card);
  return card;
}

void AdvertCardView::OnCreate() {
  Object* p = UiBuild::Stretch(GetObject(), "Card", 0);
  p->SetActive(false);
  p->SetTraceName("advertCard");
  p->Add<Image>()->color = Color{0.06f, 0.07f, 0.16f, 0.97f};
  panel_ = p;
  Image* frame = UiBuild::AddImage(p, "Frame", Sprites::Get("panel"), Color::Hex(0x2b2d6e), {0.5f, 0.5f}, {0, 0},
                                   {920, 1200});
  Object* f = frame->GetObject();
  Text* title = UiBuild::AddText(f, "Title", "Advert", 110, Color::Hex(0xffd23f), {0.5f, 0}, {0, 150}, {860, 160});
  title->outline = true;
  UiBuild::AddImage(f, "Play", Sprites::Get("video"), Color::White(), {0.5f, 0.5f}, {0, -80}, {260, 260});
  kindText_ = UiBuild::AddText(f, "Kind", "", 54, Color::White(), {0.5f, 0.5f}, {0, 150}, {860, 100})->GetObject();
  countdownText_ =
      UiBuild::AddText(f, "Countdown", "", 64, Color::White(), {0.5f, 1}, {0, -300}, {860, 110})->GetObject();
  Ref<CountdownAdvertCard> card = Get<CountdownAdvertCard>();
  UiBuild::AddButton(f, "AdvertCloseButton", "Close", Color::Hex(0xff4f9a), {0.5f, 1}, {0, -130}, {500, 150},
                     [card] { if (card) card->Close(); });
}

void AdvertCardView::Update() {
  CountdownAdvertCard* card = Get<CountdownAdvertCard>();
  bool up = card && card->Showing();
  if (panel_ && panel_->ActiveSelf() != up) {
    panel_->SetActive(up);
    if (up && kindText_)
      if (auto* t = kindText_->Get<Text>())
        t->SetText(card->Kind() == AdvertKind::rewarded ? "Watch to the end for your reward!" : "A short break...");
    // SecondsLeft never goes below 0, so -1 makes the next check write the text even when the
    // number matches the last card's.
    shownSeconds_ = -1;
  }
  if (!up || !countdownText_) return;
  int left = card->SecondsLeft();
  // With 4.2 seconds left the text reads 5, and it is rewritten only when the whole number
  // changes.
  if (left == shownSeconds_) return;
  shownSeconds_ = left;
  if (auto* t = countdownText_->Get<Text>()) t->SetText("Closes in " + std::to_string(left));
}

}  // namespace sb::game
