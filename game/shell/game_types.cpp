/*
 * Gives the game's enums their text names and settles two match rules: which second round a pick
 * starts, and whether a league change counts as a rise or a fall. The functions keep no state.
 * LeagueFromName searches through LeagueName, so both directions share one spelling, and
 * CompareLeagues relies on that. A value outside an enum's members falls past its switch to the
 * final return.
 */
#include "game/shell/game_types.h"

namespace sb::game {

std::string_view GameTypeName(GameType t) {
  switch (t) {
    case GameType::none: return "none";
    case GameType::punchall: return "punchall";
    case GameType::snowball: return "snowball";
    case GameType::bumper: return "bumper";
    case GameType::circleOfImmunity: return "circleOfImmunity";
    case GameType::jumpUp: return "jumpUp";
    case GameType::justSurvive: return "justSurvive";
  }
  return "none";
}

std::string_view PowerupsName(Powerups p) {
  switch (p) {
    case Powerups::none: return "none";
    case Powerups::speedUp: return "speedUp";
    case Powerups::megaPunch: return "megaPunch";
    case Powerups::groundHit: return "groundHit";
    case Powerups::pickUp: return "pickUp";
    case Powerups::highJump: return "highJump";
    case Powerups::sizeUp: return "sizeUp";
  }
  return "none";
}

std::string_view LeagueName(Leagues l) {
  switch (l) {
    case Leagues::none: return "none";
    case Leagues::amethyst: return "amethyst";
    case Leagues::ruby: return "ruby";
    case Leagues::topaz: return "topaz";
    case Leagues::emerald: return "emerald";
    case Leagues::sapphire: return "sapphire";
  }
  return "none";
}

std::string_view AnimationName(PlayerAnimationType a) {
  switch (a) {
    case PlayerAnimationType::None: return "None";
    case PlayerAnimationType::Run: return "Run";
    case PlayerAnimationType::RunB: return "RunB";
    case PlayerAnimationType::Idle: return "Idle";
    case PlayerAnimationType::IdleB: return "IdleB";
    case PlayerAnimationType::Attack: return "Attack";
    case PlayerAnimationType::AttackB: return "AttackB";
    case PlayerAnimationType::Won: return "Won";
    case PlayerAnimationType::WonB: return "WonB";
  }
  return "None";
}

std::string_view SkinTypeName(SkinType s) {
  switch (s) {
    case SkinType::none: return "none";
    case SkinType::hats: return "hats";
    case SkinType::fx: return "fx";
  }
  return "none";
}

std::string_view ExchangesName(Exchanges e) {
  switch (e) {
    case Exchanges::none: return "none";
    case Exchanges::oppositesExchange: return "oppositesExchange";
    case Exchanges::anyoneMakeOtherBombed: return "anyoneMakeOtherBombed";
    case Exchanges::onlyBluePunchRedExchange: return "onlyBluePunchRedExchange";
  }
  return "none";
}

std::optional<Leagues> LeagueFromName(std::string_view name) {
  for (Leagues l : {Leagues::amethyst, Leagues::ruby, Leagues::topaz, Leagues::emerald, Leagues::sapphire})
    if (LeagueName(l) == name) return l;
  return std::nullopt;
}

RoundTwoChoice ChooseRoundTwo(GameType selected) {
  int v = int(selected);
  // The index is the enum value less one: snowball (2) gives 1 and justSurvive (6) gives 5. A
  // value such as 7 fails the range test and ends up as punch-all at 0.
  if (v >= int(GameType::snowball) && v <= int(GameType::justSurvive)) return {selected, v - 1};
  return {GameType::punchall, 0};
}

int RoundTwoIndexOf(GameType currentGame) {
  int v = int(currentGame);
  // Bumper (3) gives 2, the same index ChooseRoundTwo returns for it.
  return v >= 1 && v <= 6 ? v - 1 : 0;
}

LeagueChange CompareLeagues(Leagues current, std::string_view stored) {
  // This test has to come first: it settles none against "none", which the lookup below would
  // reject and report as promoted.
  if (LeagueName(current) == stored) return LeagueChange::none;
  auto last = LeagueFromName(stored);
  if (!last) return LeagueChange::promoted;
  // The current league cannot be sapphire here, since equal names have already returned.
  if (*last == Leagues::sapphire) return current == Leagues::emerald ? LeagueChange::demoted : LeagueChange::promoted;
  // With ruby (2) stored, topaz (3) is a promotion, while amethyst (1) and emerald (4) both count
  // as demotions.
  return int(current) == int(*last) + 1 ? LeagueChange::promoted : LeagueChange::demoted;
}

}  // namespace sb::game
