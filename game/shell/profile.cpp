/*
 * Turns raw values in the preference store into checked player state and back. Reads are where bad
 * data is caught: fills and counters pass range checks, claim times a strict decimal parser, the
 * avatar path a folder check and names a Unicode filter. Getters that are not const may write a
 * repaired value back, while const ones correct only what they return. The avatar link, the shown
 * name and the login offer are worked out from these reads, so changing one check changes them
 * too.
 */
#include "game/shell/profile.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb::game {
namespace {

constexpr std::string_view kTag = "profile";

// Read-side check for fills. It corrects what the caller gets but not the store, so the same bad
// value is logged again at the next read. 1.2 becomes 1 and -0.3 becomes 0, while NaN and both
// infinities become 0.
float Fill01(float v, std::string_view key) {
  if (!std::isfinite(v) || v < 0.0f || v > 1.0f) {
    float fixed = std::isfinite(v) ? (v < 0.0f ? 0.0f : 1.0f) : 0.0f;
    LogWarn(kTag, key, " holds ", v, ", read as ", fixed);
    return fixed;
  }
  return v;
}

// Write-side twin of Fill01, with the same results but no log. The finite test has to come first:
// NaN fails both comparisons and would otherwise be stored unchanged.
float Hold01(float v) { return std::isfinite(v) ? (v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v)) : 0.0f; }

// The return after the switch serves a Board value outside the enum. A new board needs a case here
// and in ClaimKey, or it would share the League keys.
std::string_view PointsKey(Board b) {
  switch (b) {
    case Board::League: return keys::PlayerPointsLeague;
    case Board::Region: return keys::PlayerPointsRegion;
    case Board::World: return keys::PlayerPointsWorld;
  }
  return keys::PlayerPointsLeague;
}

std::string_view ClaimKey(Board b) {
  switch (b) {
    case Board::League: return keys::LastClaimLeague;
    case Board::Region: return keys::LastClaimRegion;
    case Board::World: return keys::LastClaimWorld;
  }
  return keys::LastClaimLeague;
}

// Decimal digits only, no sign, no overflow.
std::optional<uint64_t> ParseTicks(std::string_view s) {
  // The largest 64-bit value has 20 digits, so longer text is refused before the loop, even when
  // it only has extra leading zeros.
  if (s.empty() || s.size() > 20) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t d = uint64_t(c - '0');
    // Tested before the multiplication, since unsigned arithmetic would wrap without a sign. With
    // v at 1844674407370955161, a next digit of 5 just fits and gives the maximum, while 6 is
    // refused.
    if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

// Decodes one UTF-8 sequence at s[i]; returns its length (0 when invalid) and the code point.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  // The caller must pass i below s.size(). On a return of 0, cp may hold a partial value and must
  // not be used.
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len;
  char32_t min;
  if (c < 0x80) { cp = c; return 1; }
  // The lead byte gives the length and the top bits, and min is the smallest code point that needs
  // that length. The bytes C3 A9 start with cp = 3, then 3 * 64 + 0x29 gives U+00E9.
  if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
  else return 0;
  // A sequence cut off by the end of the text is refused here, which keeps the loop below from
  // reading past the view.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
  return len;
}

// Also covers the bidirectional isolates and the byte order mark. Zero-width joiners are not in
// the list, so a typed name keeps them; IsInvisible deals with them when the name is judged.
bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

// Keys of the table that a scene-named power-up must never overwrite.
bool IsProfileKey(std::string_view k) { return ProfileKeyKind(k).has_value(); }

}  // namespace

// Besides giving the kind, this lookup is how IsProfileKey reserves names against the power-up
// keys. A key added to the header but not to this table would lose that protection.
std::optional<PrefKind> ProfileKeyKind(std::string_view k) {
  using K = PrefKind;
  static constexpr std::pair<std::string_view, PrefKind> kTable[] = {
      {keys::Coins, K::Int}, {keys::Points, K::Int}, {keys::PreviousPoints, K::Float},
      {keys::LastLeague, K::String}, {keys::PlayerPointsLeague, K::Int}, {keys::PlayerPointsRegion, K::Int},
      {keys::PlayerPointsWorld, K::Int}, {keys::LastClaimLeague, K::String}, {keys::LastClaimRegion, K::String},
      {keys::LastClaimWorld, K::String}, {keys::FirstPlayLeaderboard, K::Int}, {keys::GamesUnlockedRange, K::Int},
      {keys::LastFillGames, K::Float}, {keys::LastUnlockedGroundRange, K::Int},
      {keys::LastUnlockedGroundType, K::Int}, {keys::FirstPlaySetGround, K::Int}, {keys::LastHat, K::Int},
      {keys::DanceSaved, K::String}, {keys::DownloadedBit, K::Int}, {keys::BitString, K::String},
      {keys::NameField, K::String}, {keys::SnapScreen, K::Int}, {keys::MusicStorer, K::Int},
      {keys::SFXStorer, K::Int}, {keys::VibStorer, K::Int}, {keys::Tutorial, K::Int},
      {keys::ToLoadStartPanel, K::Int}, {keys::PreviousUnlockProgress, K::Float}};
  for (const auto& [key, kind] : kTable)
    if (k == key) return kind;
  // Shop ownership keys: a kind name followed by digits ("hats3").
  for (std::string_view kind : {std::string_view("hats"), std::string_view("fx")}) {
    // The length test refuses the bare word "hats", and the search from the end of the kind name
    // refuses "hats3x". Without the digits rule, a name that merely begins with "fx" would count
    // as a shop key.
    if (k.size() > kind.size() && k.substr(0, kind.size()) == kind &&
        k.find_first_not_of("0123456789", kind.size()) == std::string_view::npos)
      return K::Int;
  }
  return std::nullopt;
}

// The sum is made in 64 bits so that leaving the 32-bit range can be seen before narrowing:
// 2147483647 + 1 is 2147483648 there and comes back as 2147483647.
int32_t SaturatingAdd(int32_t a, int64_t b) {
  int64_t r = int64_t(a) + b;
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(r);
}

// The limit counts characters that were kept, so dropped ones use up no room. Whole sequences are
// copied, which means the cut at the limit can't split a multi-byte character.
std::string CleanTypedName(std::string_view typed) {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < typed.size() && count < kMaxNameLength;) {
    char32_t cp = 0;
    size_t len = DecodeUtf8(typed, i, cp);
    // Moving on by a single byte lets decoding pick up again at the next valid character, instead
    // of losing good text after one bad byte.
    if (len == 0) { ++i; continue; }
    if (!IsControl(cp)) {
      out.append(typed.substr(i, len));
      ++count;
    }
    i += len;
  }
  return out;
}

namespace {
// Characters that take no room or show no mark: zero-width and joiner characters, format
// characters, fillers, variation selectors, tags and blanks other than the plain space (which
// the name rules treat on their own).
bool IsInvisible(char32_t cp) {
  // Both ends of a range are included. U+200B falls in 0x2000 to 0x200F and is invisible; the
  // no-break space U+00A0 is listed too, so a name of that alone counts as empty, not as a blank.
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
      {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x2000, 0x200F},   {0x2028, 0x202F},
      {0x205F, 0x206F}, {0x2800, 0x2800}, {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},
      {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0x1D159, 0x1D159}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
  };
  for (auto [lo, hi] : kRanges)
    if (cp >= lo && cp <= hi) return true;
  return false;
}

// The name as it shows: invisible characters (and bytes that are not UTF-8) left out.
std::string VisiblePart(std::string_view name) {
  // The result serves only for judging a name. DisplayName and RankRowName return the stored text
  // itself, invisible characters included.
  std::string out;
  for (size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    size_t len = DecodeUtf8(name, i, cp);
    if (len == 0) { ++i; continue; }
    if (!IsInvisible(cp) && !IsControl(cp)) out.append(name.substr(i, len));
    i += len;
  }
  return out;
}
}  // namespace

// The absent case must return first, because the rest dereferences the optional. A plain space
// followed by U+200B is reduced to " " and so counts as no name.
bool CountsAsNoName(const std::optional<std::string>& stored) {
  if (!stored) return true;
  // A name of zero-width or invisible characters alone would show as an empty tag.
  const std::string shown = VisiblePart(*stored);
  return shown.empty() || shown == " " || shown == kNamePlaceholder;
}

// ---- economy and league ----
int32_t Profile::GetCoins() const { return store_->GetInt(keys::Coins, 0); }
void Profile::SetCoins(int32_t coins) { store_->SetInt(keys::Coins, coins); }

// Writing the repair back means the warning appears once per bad value, not at each read; that
// write is why this getter is not const.
int32_t Profile::GetPoints() {
  int32_t p = store_->GetInt(keys::Points, 0);
  if (p < 0) {
    LogWarn(kTag, "Points holds ", p, ", repaired to 0");
    store_->SetInt(keys::Points, 0);
    return 0;
  }
  return p;
}
// Stored as given: a negative total is accepted here and turned into 0 by the next GetPoints.
void Profile::SetPoints(int32_t points) { store_->SetInt(keys::Points, points); }

float Profile::GetPreviousPoints() const {
  return Fill01(store_->GetFloat(keys::PreviousPoints, 0.0f), keys::PreviousPoints);
}
void Profile::SetPreviousPoints(float fill) { store_->SetFloat(keys::PreviousPoints, Hold01(fill)); }

std::string Profile::GetLastLeague() const { return store_->GetString(keys::LastLeague, "amethyst"); }
void Profile::SetLastLeague(Leagues league) { store_->SetString(keys::LastLeague, LeagueName(league)); }

int32_t Profile::GetPlayerPoints(Board b) const { return store_->GetInt(PointsKey(b), 0); }
void Profile::SetPlayerPoints(Board b, int32_t points) { store_->SetInt(PointsKey(b), points); }
// After the delete, GetPlayerPoints falls back to its default of 0.
void Profile::DeletePlayerPoints(Board b) { store_->DeleteKey(PointsKey(b)); }

// The current time is also the store's default, so a missing key parses as now without a warning.
// A stored time after now is returned unchanged; ReadLastClaim is the read that corrects it.
uint64_t Profile::GetLastClaim(Board b, uint64_t nowTicks) const {
  std::string now = std::to_string(nowTicks);
  std::string text = store_->GetString(ClaimKey(b), now);
  if (auto v = ParseTicks(text)) return *v;
  LogWarn(kTag, ClaimKey(b), " holds no tick count, read as now");
  return nowTicks;
}
uint64_t Profile::ReadLastClaim(Board b, uint64_t nowTicks) {
  std::string text = store_->GetString(ClaimKey(b), "");
  std::optional<uint64_t> v = ParseTicks(text);
  // A time equal to now is accepted. With now at 1000, a stored "900" returns 900, while "1200" is
  // replaced by 1000.
  if (v && *v <= nowTicks) return *v;
  if (v) LogWarn(kTag, ClaimKey(b), " lies after now (the clock was set back): it counts as now");
  else if (!text.empty()) LogWarn(kTag, ClaimKey(b), " holds no tick count: it counts as now");
  // Saving now gives later calls a fixed starting moment. Without it, a bad or missing time would
  // read as the new now on each call, and the time since the claim would never grow.
  SetLastClaim(b, nowTicks);
  return nowTicks;
}
void Profile::SetLastClaim(Board b, uint64_t ticks) { store_->SetString(ClaimKey(b), std::to_string(ticks)); }

bool Profile::GetFirstPlayLeaderboard() const { return store_->GetInt(keys::FirstPlayLeaderboard, 0) == 1; }
void Profile::SetFirstPlayLeaderboard(bool done) { store_->SetInt(keys::FirstPlayLeaderboard, done ? 1 : 0); }

// ---- game unlock progress ----
int32_t Profile::GetGamesUnlockedRange() {
  // A fresh install starts at 1, not 0. A stored 14 is repaired to 10 and a stored -2 to 0.
  int32_t r = store_->GetInt(keys::GamesUnlockedRange, 1);
  if (r < 0 || r > kMaxGamesUnlockedRange) {
    int32_t fixed = r < 0 ? 0 : kMaxGamesUnlockedRange;
    LogWarn(kTag, "GamesUnlockedRange holds ", r, ", repaired to ", fixed);
    store_->SetInt(keys::GamesUnlockedRange, fixed);
    return fixed;
  }
  return r;
}
// Holding the value on write as well means a range set through here never triggers the repair in
// GetGamesUnlockedRange.
void Profile::SetGamesUnlockedRange(int32_t range) {
  store_->SetInt(keys::GamesUnlockedRange, range < 0 ? 0 : (range > kMaxGamesUnlockedRange ? kMaxGamesUnlockedRange : range));
}
float Profile::GetLastFillGames() const { return Fill01(store_->GetFloat(keys::LastFillGames, 0.0f), keys::LastFillGames); }
void Profile::SetLastFillGames(float fill) { store_->SetFloat(keys::LastFillGames, Hold01(fill)); }

// ---- arena themes ----
int32_t Profile::GetLastUnlockedGroundRange() const { return store_->GetInt(keys::LastUnlockedGroundRange, 0); }
void Profile::SetLastUnlockedGroundRange(int32_t wins) { store_->SetInt(keys::LastUnlockedGroundRange, wins); }
int32_t Profile::GetLastUnlockedGroundType() const { return store_->GetInt(keys::LastUnlockedGroundType, 0); }
void Profile::SetLastUnlockedGroundType(int32_t themes) { store_->SetInt(keys::LastUnlockedGroundType, themes); }
// Any value but 0 counts as chosen, whereas GetFirstPlayLeaderboard accepts only 1.
bool Profile::GetFirstPlaySetGround() const { return store_->GetInt(keys::FirstPlaySetGround, 0) != 0; }
void Profile::SetFirstPlaySetGround(bool chosen) { store_->SetInt(keys::FirstPlaySetGround, chosen ? 1 : 0); }

// ---- cosmetics ----
std::string Profile::ItemKey(SkinType kind, int32_t id) {
  return std::string(SkinTypeName(kind)) + std::to_string(id);
}
// Item 0 is answered without touching the store, matching SetItemOwned, which writes nothing for
// it.
bool Profile::IsItemOwned(SkinType kind, int32_t id) const {
  return id == 0 || store_->GetInt(ItemKey(kind, id), 0) == 1;
}
void Profile::SetItemOwned(SkinType kind, int32_t id) {
  if (id == 0) return;  // always owned, never stored
  store_->SetInt(ItemKey(kind, id), 1);
}
int32_t Profile::GetLastHat() const { return store_->GetInt(keys::LastHat, 0); }
void Profile::SetLastHat(int32_t id) { store_->SetInt(keys::LastHat, id); }
std::string Profile::GetDanceSaved() const { return store_->GetString(keys::DanceSaved, "Won"); }
void Profile::SetDanceSaved(std::string_view dance) { store_->SetString(keys::DanceSaved, dance); }

// ---- avatar and name ----
int32_t Profile::GetDownloadedBit() const { return store_->GetInt(keys::DownloadedBit, 0); }
void Profile::SetDownloadedBit(int32_t bit) { store_->SetInt(keys::DownloadedBit, bit); }

namespace {
// True for an absolute path inside `folder` written plainly: no "." or ".." step and no empty
// step, so the text cannot climb out of the folder.
bool PlainPathInside(std::string_view path, std::string_view folder) {
  // The folder must come without a trailing slash. The character after the prefix has to be a
  // slash, so with "/data/cache" the path "/data/cache2/a" is refused although its start matches.
  if (folder.empty() || path.size() <= folder.size() + 1 || path.substr(0, folder.size()) != folder ||
      path[folder.size()] != '/')
    return false;
  std::string_view rest = path.substr(folder.size() + 1);
  // The loop also runs when start equals the size, so a trailing slash yields an empty last step
  // and is refused. For "a/../b" the steps are "a" and then "..", where it stops.
  for (size_t start = 0; start <= rest.size();) {
    size_t end = rest.find('/', start);
    std::string_view step = rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (step.empty() || step == "." || step == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}
}  // namespace

std::optional<std::string> Profile::GetBitString() const {
  if (!store_->HasKey(keys::BitString)) return std::nullopt;
  std::string path = store_->GetString(keys::BitString, "");
  if (path.empty()) return std::nullopt;
  // The path names the downloaded model, which only ever lives in the cache folder; anything
  // else would have the game load a file of someone else's choosing.
  if (!PlainPathInside(path, Paths::Cache())) {
    // Remembering the refused text keeps repeated reads from filling the log; a different bad path
    // is logged again. The stored key itself is left alone.
    if (refusedBitString_ != path) {
      refusedBitString_ = path;
      LogWarn(kTag, "BitString names a file outside the cache folder; taken as no avatar");
    }
    return std::nullopt;
  }
  return path;
}
// The folder check is not made here, so a path from outside the cache is stored but reads back as
// nothing.
void Profile::SetBitString(std::string_view path) {
  if (path.empty()) store_->DeleteKey(keys::BitString);
  else store_->SetString(keys::BitString, path);
}
void Profile::ClearAvatar() {
  store_->DeleteKey(keys::BitString);
  store_->SetInt(keys::DownloadedBit, 0);
}
// A refused or empty path makes this false even when the bit is 1. TakeSnapLoginOffer and the
// publisher events depend on this answer.
bool Profile::IsAvatarLinked() const { return GetDownloadedBit() == 1 && GetBitString().has_value(); }

std::optional<std::string> Profile::GetNameField() const {
  // The key test keeps an absent name apart from one stored as empty text.
  if (!store_->HasKey(keys::NameField)) return std::nullopt;
  return store_->GetString(keys::NameField, "");
}
void Profile::SetNameField(std::string_view typed) { store_->SetString(keys::NameField, CleanTypedName(typed)); }

// Dereferencing is sound because CountsAsNoName is true for an absent name.
std::string Profile::DisplayName() const {
  auto name = GetNameField();
  return CountsAsNoName(name) ? std::string(kNoNameShown) : *name;
}
std::string Profile::RankRowName() const {
  auto name = GetNameField();
  if (!name || VisiblePart(*name).empty() || *name == kNamePlaceholder) return std::string(kNoNameShown);
  return *name;
}

bool Profile::GetSnapScreen() const { return store_->GetInt(keys::SnapScreen, 0) == 1; }
void Profile::SetSnapScreen(bool shown) { store_->SetInt(keys::SnapScreen, shown ? 1 : 0); }
// The offer is recorded before the caller shows anything, so a second call returns false. A linked
// profile gets false without using up the offer, which stays open should the avatar be cleared
// later.
bool Profile::TakeSnapLoginOffer() {
  if (GetSnapScreen() || IsAvatarLinked()) return false;
  SetSnapScreen(true);
  return true;
}

// ---- settings ----
bool Profile::GetMusicOn() const { return store_->GetInt(keys::MusicStorer, 0) == 0; }
// The stored sense is inverted so that the default of 0 means on. Callers pass and get the plain
// sense; the same holds for sound effects and vibration.
void Profile::SetMusicOn(bool on) { store_->SetInt(keys::MusicStorer, on ? 0 : 1); }
bool Profile::GetSfxOn() const { return store_->GetInt(keys::SFXStorer, 0) == 0; }
void Profile::SetSfxOn(bool on) { store_->SetInt(keys::SFXStorer, on ? 0 : 1); }
bool Profile::GetVibrationOn() const { return store_->GetInt(keys::VibStorer, 0) == 0; }
void Profile::SetVibrationOn(bool on) { store_->SetInt(keys::VibStorer, on ? 0 : 1); }

// ---- tutorial, first run and power-ups ----
bool Profile::GetTutorialDone() const { return store_->GetInt(keys::Tutorial, 0) != 0; }
void Profile::SetTutorialDone() { store_->SetInt(keys::Tutorial, 1); }
void Profile::SetToLoadStartPanel(int32_t value) { store_->SetInt(keys::ToLoadStartPanel, value); }

bool Profile::IsPowerupUnlocked(std::string_view name) const {
  // The name is used directly as the store key, so a power-up called "Coins" would otherwise set
  // the player's coins to 1 when unlocked.
  SB_ASSERT(!name.empty() && !IsProfileKey(name), "power-up name must not be empty or a profile key");
  return store_->GetInt(name, 0) == 1;
}
void Profile::SetPowerupUnlocked(std::string_view name) {
  SB_ASSERT(!name.empty() && !IsProfileKey(name), "power-up name must not be empty or a profile key");
  store_->SetInt(name, 1);
}
float Profile::GetPreviousUnlockProgress() const {
  return Fill01(store_->GetFloat(keys::PreviousUnlockProgress, 0.0f), keys::PreviousUnlockProgress);
}
void Profile::SetPreviousUnlockProgress(float fill) { store_->SetFloat(keys::PreviousUnlockProgress, Hold01(fill)); }

}  // namespace sb::game
