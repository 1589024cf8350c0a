/*
 * Fills the menu's name field, season and league badges from the stored profile each time the menu
 * shows, and keeps the league progress for LeagueProgress.
 */
#include "game/ui/start_panel_badges.h"

#include <string>

#include "game/shell/game_manager.h"
#include "game/shell/widgets.h"

namespace sb::game {
namespace {
std::string Title(Leagues l) {
  std::string name(LeagueName(l));
  // Works only for a name starting with a lowercase ASCII letter: "ruby" becomes "Ruby League".
  if (!name.empty()) name[0] = char(name[0] - 'a' + 'A');
  return name + " League";
}
}  // namespace

void StartPanelBadges::OnEnable() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (nameField) {
    std::optional<std::string> stored = gm->GetEconomy().GetProfile().GetNameField();
    widgets::SetFieldText(nameField.Get(), CountsAsNoName(stored) ? "" : *stored);
  }
  widgets::SetText(seasonText.Get(), "Season " + std::to_string(gm->GetCurrentLevel()));
  Leagues league = gm->GetLeague();
  widgets::SetText(leagueText.Get(), Title(league));
  const LeagueTable& t = gm->GetEconomy().LeagueConfig();
  Vec2 range = league == Leagues::ruby      ? t.rubyRange
               : league == Leagues::topaz   ? t.topazRange
               : league == Leagues::emerald ? t.emeraldRange
                                            : t.amethystRange;
  float points = float(gm->GetPoints());
  // The upper bound belongs to the range, hence the + 1: 150 points in 100 to 199 give 50 / 100 =
  // 0.5.
  progress_ = league == Leagues::sapphire ? 1.0f : Clamp01((points - range.x) / std::max(1.0f, range.y + 1 - range.x));
  if (leagueFill) {
    Vec3 s = leagueFill->LocalScale();
    // A sliver of 0.02 stays visible at zero progress.
    leagueFill->SetLocalScale({std::max(0.02f, progress_), s.y, s.z});
  }
}

}  // namespace sb::game
