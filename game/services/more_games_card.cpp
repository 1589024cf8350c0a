/*
 * Builds a hidden card once per engine and from then on only switches it on and off. Ensure hands
 * CrossPromo a callback that shows it, and the close button and a back press both end in Close.
 * The active state of the card object is the only record of whether it is up.
 */
#include "game/services/more_games_card.h"

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/services/cross_promo.h"

namespace sb::game {
namespace {
Ref<MoreGamesCard> g_card;
}

MoreGamesCard* MoreGamesCard::Ensure(Engine& e) {
  MoreGamesCard* card = g_card.Get();
  // A card belonging to another engine does not count: a new one is built on e and takes its place
  // in g_card.
  if (!card || &card->Obj().GetEngine() != &e) {
    // Over every panel and the banner, under a full-screen advert (100).
    Object* root = UiBuild::CanvasRoot(e, "MoreGames", 95);
    root->SetSurvivesSceneLoad(true);
    card = root->Add<MoreGamesCard>();
    g_card = card;
  }
  // The callback sits in the CrossPromo singleton and can outlast the card, so it holds a Ref and
  // checks it at each press.
  Ref<MoreGamesCard> ref = card;
  CrossPromo::Instance().showMoreGamesCard = [ref] {
    if (MoreGamesCard* c = ref.Get()) c->Show();
  };
  return card;
}

void MoreGamesCard::OnCreate() {
  Object* shade = UiBuild::Stretch(GetObject(), "Card", 0);
  shade->SetActive(false);
  shade->SetTraceName("moreGamesCard");
  shade->Add<Image>()->color = Color{0.02f, 0.03f, 0.1f, 0.7f};  // takes the presses meant for what lies under it
  Image* frame = UiBuild::AddImage(shade, "Frame", Sprites::Get("panel"), Color::Hex(0x2b2d6e), {0.5f, 0.5f}, {0, 0},
                                   {900, 900});
  Object* f = frame->GetObject();
  UiBuild::AddText(f, "Title", "MORE GAMES", 96, Color::Hex(0xffd23f), {0.5f, 0}, {0, 120}, {840, 140})->outline = true;
  UiBuild::AddText(f, "Line", "More party games from the makers of Splash Brawl are on their way!", 48,
                   Color::White(), {0.5f, 0.5f}, {0, -60}, {780, 260});
  Ref<MoreGamesCard> self = this;
  UiBuild::AddButton(f, "MoreGamesPageButton", "Our games", Color::Hex(0x37c84f), {0.5f, 1}, {0, -250}, {560, 140},
                     [self] {
                       // The link is read at the press, so a pageLink changed after OnCreate is
                       // the one opened.
                       if (self) Device::OpenUrl(self->pageLink);
                     });
  UiBuild::AddButton(f, "MoreGamesCloseButton", "Close", Color::Hex(0xff4f9a), {0.5f, 1}, {0, -90}, {560, 120},
                     [self] {
                       if (self) self->Close();
                     });
  card_ = shade;
}

void MoreGamesCard::Update() {
  // Back is consumed only while the card is up; otherwise the press is left for others.
  if (Showing() && Input::BackPressed()) {
    Input::ConsumeBack();
    Close();
  }
}

void MoreGamesCard::Show() {
  if (card_) card_->SetActive(true);
}

void MoreGamesCard::Close() {
  if (card_) card_->SetActive(false);
}

bool MoreGamesCard::Showing() const { return card_ && card_->ActiveSelf(); }

}  // namespace sb::game
