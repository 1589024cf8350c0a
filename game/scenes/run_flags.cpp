/*
 * Turns command-line text into checked values and writes them to a preference store.
 * ParsePrefWrite splits the text, looks up the key's kind and parses the value to suit, and
 * WritePref later stores the result by that kind. ParseRoundTwoName checks a game's name against
 * the registry. Both parsers fill the output only on success and the error text only on failure.
 */
#include "game/scenes/run_flags.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/minigames/registry.h"
#include "game/powerups/powerup_manager.h"

namespace sb::game {
namespace {

// The profile's own table is asked first, so it wins over a power-up id of the same name; power-up
// keys are whole numbers.
std::optional<PrefKind> KindOf(std::string_view key) {
  if (auto kind = ProfileKeyKind(key)) return kind;
  for (const PowerupInfo& p : PowerupTable())
    if (key == p.id) return PrefKind::Int;
  return std::nullopt;
}

bool ParseInt(const std::string& s, int32_t* out) {
  // strtoll would skip leading spaces, so other characters are refused beforehand. Misplaced signs
  // such as "1-2" or a lone "-" pass here and fail at the end check.
  if (s.empty() || s.find_first_not_of("+-0123456789") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  // 2147483648 fits a long long but not 32 bits, so the range needs its own test besides errno.
  if (errno != 0 || *end != '\0' || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    return false;
  *out = int32_t(v);
  return true;
}

bool ParseFloat(const std::string& s, float* out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  // strtof accepts "inf" and "nan" as numbers; the finite test turns them away.
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// A few of the names, so a mistyped key shows what names look like.
std::string KeyExamples() {
  std::string out = "names are case-sensitive, e.g. Coins, Tutorial, GamesUnlockedRange, LastFillGames, hats3";
  for (const PowerupInfo& p : PowerupTable()) out += std::string(", '") + p.id + "'";
  return out;
}

}  // namespace

bool ParsePrefWrite(std::string_view assignment, PrefWrite* out, std::string* error) {
  size_t eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    *error = "--pref wants KEY=VALUE, got '" + std::string(assignment) + "'";
    return false;
  }
  PrefWrite w;
  w.key = std::string(assignment.substr(0, eq));
  // "Coins=" gives an empty value, which the number parsers refuse and a string key accepts.
  std::string value(assignment.substr(eq + 1));
  auto kind = KindOf(w.key);
  if (!kind) {
    *error = "--pref: the profile has no key '" + w.key + "' (" + KeyExamples() + ")";
    return false;
  }
  w.kind = *kind;
  switch (w.kind) {
    case PrefKind::Int:
      if (!ParseInt(value, &w.intValue)) {
        *error = "--pref: " + w.key + " holds a whole number (32-bit), got '" + value + "'";
        return false;
      }
      break;
    case PrefKind::Float:
      if (!ParseFloat(value, &w.floatValue)) {
        *error = "--pref: " + w.key + " holds a number, got '" + value + "'";
        return false;
      }
      break;
    case PrefKind::String:
      w.text = value;
      break;
  }
  *out = std::move(w);
  return true;
}

// Reads only the field that matches the kind; the other two still hold their defaults.
void WritePref(Prefs& store, const PrefWrite& w) {
  switch (w.kind) {
    case PrefKind::Int: store.SetInt(w.key, w.intValue); break;
    case PrefKind::Float: store.SetFloat(w.key, w.floatValue); break;
    case PrefKind::String: store.SetString(w.key, w.text); break;
  }
}

bool ParseRoundTwoName(std::string_view name, GameType* out, std::string* error) {
  const RoundTwoGame* g = FindRoundTwoGame(name);
  // A game can be registered without a builder; it is refused too, but with a message of its own.
  if (g && g->build) {
    *out = g->type;
    return true;
  }
  std::string names = BuildableRoundTwoNames();
  if (g)
    *error = "--round-two: " + std::string(name) + " is not built yet; the games: " + names;
  else
    *error = "--round-two: no second-round game is called '" + std::string(name) + "'; the games: " + names;
  return false;
}

}  // namespace sb::game
