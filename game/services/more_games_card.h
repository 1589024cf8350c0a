// The cross promotion's "more games" card in its desktop form: pressing a promotion button
// (CrossPromo::OpenMoreGames: settings, the league games panel, the level shell) shows a card over
// everything with the studio's other games, a button to their page and a close button
// ("MoreGamesCloseButton"); Esc or a phone's back closes it too. Ensure installs it as the card
// CrossPromo shows.
#pragma once

#include <string>

#include "engine/core/core.h"

namespace sb::game {

class MoreGamesCard final : public ComponentOf<MoreGamesCard> {
 public:
  std::string pageLink = "https://splashbrawl.example/games";

  void OnCreate() override;
  void Update() override;

  void Show();
  void Close();
  bool Showing() const;

  // A root that survives scene loads, carrying the card; made once per engine and installed as
  // CrossPromo's card.
  static MoreGamesCard* Ensure(Engine& e);

 private:
  ObjRef card_;
};

}  // namespace sb::game
