// The game's shared enums and their names.
//
// All game code lives in namespace sb::game: the engine owns namespace sb, and nesting keeps the
// game's plain role names (Sound, Profile, Economy) clear of engine names. The numeric values are
// fixed: the profile store, the wheel and the directors index tables by them.
#pragma once

#include <optional>
#include <string_view>

namespace sb::game {

// Second-round mini-game; GameManager.currentGame holds the running one.
enum class GameType { none = 0, punchall = 1, snowball = 2, bumper = 3, circleOfImmunity = 4, jumpUp = 5, justSurvive = 6 };

enum class Powerups { none = 0, speedUp = 1, megaPunch = 2, groundHit = 3, pickUp = 4, highJump = 5, sizeUp = 6 };

// League order runs low to high; promotion and demotion compare the values.
enum class Leagues { none = 0, amethyst = 1, ruby = 2, topaz = 3, emerald = 4, sapphire = 5 };

// Animator state names equal the member names; the "B" forms play while a bomb is carried.
enum class PlayerAnimationType { None = 0, Run = 1, RunB = 2, Idle = 3, IdleB = 4, Attack = 5, AttackB = 6, Won = 7, WonB = 8 };

enum class PlayersState { bombed = 0, safe = 1 };

// The round-one bomb exchange rule held by GameManager.exchange.
enum class Exchanges { none = 0, oppositesExchange = 1, anyoneMakeOtherBombed = 2, onlyBluePunchRedExchange = 3 };

// Shop item kind; its name prefixes the ownership keys ("hats3").
enum class SkinType { none = 0, hats = 1, fx = 2 };

// Member names as text (the profile store keeps leagues by these lower-case names).
std::string_view GameTypeName(GameType t);
std::string_view PowerupsName(Powerups p);
std::string_view LeagueName(Leagues l);
std::string_view AnimationName(PlayerAnimationType a);
std::string_view SkinTypeName(SkinType s);
std::string_view ExchangesName(Exchanges e);

// The league whose lower-case name is `name`; nothing for any other text (including "none").
std::optional<Leagues> LeagueFromName(std::string_view name);

// The second round a wheel pick starts: snowball to just-survive start themselves, any other
// pick (punch-all, none, a bad value) starts punch-all. `index` is the root's place in the
// director's roundTwoGOList (GameType order, punch-all first).
struct RoundTwoChoice {
  GameType currentGame;
  int index;
};
RoundTwoChoice ChooseRoundTwo(GameType selected);
// The roundTwoGOList index of the running second round (the first root for none).
int RoundTwoIndexOf(GameType currentGame);

// How the league at the start of a match compares with the stored "LastLeague".
enum class LeagueChange { none, promoted, demoted };
// Same name: none. Promoted when `current` is the league directly above the stored one, or the
// stored one was sapphire and `current` is not emerald, or the stored text is no league name;
// every other change is a demotion.
LeagueChange CompareLeagues(Leagues current, std::string_view storedLastLeague);

}  // namespace sb::game
