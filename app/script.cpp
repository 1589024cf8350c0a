/*
 * Turns the text of an input script into steps sorted by time, then plays them through callbacks
 * as run time advances. ParseScript checks verbs, argument counts and number ranges up front, and
 * the player relies on that when it indexes arguments and walks the list in order. RunDue keeps a
 * position that only moves forward and passes due steps to Run, which picks the callback. The
 * first failed step stops the player for good. Parse errors quote the script, so they go through
 * EscapeForMessage.
 */
#include "app/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/core.h"
#include "engine/platform/platform.h"

namespace sb::app {

// Accepts a string only when all of it is one finite number, and leaves `out` alone otherwise.
static bool ToNumber(const std::string& s, double* out) {
  char* end = nullptr;
  // strtod sets errno on a range error but doesn't clear it on success, so an old value would
  // reject a good number.
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  // "1.5s" fails because parsing stops at the 's', "1e999" because it overflows, and "nan" or
  // "inf" because strtod accepts them but isfinite doesn't.
  if (s.empty() || errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Stripping '\r' lets files with CRLF line ends parse the same, since getline removes only the
// '\n'.
static std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string EscapeForMessage(std::string_view text, size_t maxChars) {
  std::string out;
  size_t chars = 0;
  auto hex = [&](const char* form, unsigned v) {
    char buf[12];
    std::snprintf(buf, sizeof buf, form, v);
    out += buf;
  };
  for (size_t i = 0; i < text.size(); ++chars) {
    // Tested before the next character is read, so a text of exactly `maxChars` characters gets no
    // "...". An escaped byte counts as one character though it prints as four.
    if (chars == maxChars) {
      out += "...";
      break;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      hex("\\x%02x", c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += char(c);
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence is kept, except the C1 controls (U+0080..U+009F).
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The length test comes first so the loop below can't read past the end. Lead bytes C0 and C1
    // could only start overlong forms, and those above F4 would pass U+10FFFF.
    bool ok = len > 0 && i + len <= text.size() && c >= 0xC2 && c <= 0xF4;
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      hex("\\x%02x", c);
      // Only the bad byte is consumed, so decoding picks up again at the very next one.
      ++i;
      continue;
    }
    unsigned next = static_cast<unsigned char>(text[i + 1]);
    if (c == 0xC2 && next < 0xA0) {
      hex("\\u%04x", next);
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  return out;
}

bool ReadScriptFile(const std::string& path, std::string* source, std::string* error) {
  std::string why;
  auto bytes = Files::ReadAll(path, kMaxScriptBytes, &why);
  if (!bytes) {
    *error = why;
    return false;
  }
  *source = std::move(*bytes);
  return true;
}

// Steps are appended to `out` as they parse, so on failure it still holds those from before the
// bad line.
bool ParseScript(const std::string& source, std::vector<ScriptStep>* out, std::string* error) {
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::istringstream in(source.compare(0, kBom.size(), kBom) == 0 ? source.substr(kBom.size()) : source);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(lineNo) + ": " + EscapeForMessage(why);
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    // A '#' starts a comment anywhere in the line, so the text of a `type` step can't contain one.
    if (size_t hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string at, time, verb;
    words >> at >> time >> verb;
    if (at != "at") return fail("a step starts with 'at TIME', got '" + line + "'");
    ScriptStep s;
    s.line = lineNo;
    s.text = line;
    // A missing time arrives here as an empty string, which ToNumber rejects.
    if (!ToNumber(time, &s.at) || s.at < 0) return fail("bad time '" + time + "'");
    s.verb = verb;
    std::string word;
    if (verb == "type") {
      std::string name;
      words >> name;
      std::string rest;
      std::getline(words, rest);
      if (name.empty()) return fail("type needs a field name and a text");
      // Spaces inside the text are kept and only its ends trimmed. There are two arguments even
      // when the text is empty, so Run can read args[1].
      s.args = {name, Trim(rest)};
    } else {
      while (words >> word) s.args.push_back(word);
    }
    auto wantArgs = [&](size_t n) { return s.args.size() == n; };
    if (verb == "tap") {
      if (!wantArgs(1)) return fail("tap needs one button name");
    } else if (verb == "joystick") {
      double h, v;
      if (!wantArgs(2) || !ToNumber(s.args[0], &h) || !ToNumber(s.args[1], &v))
        return fail("joystick needs two numbers H V");
      if (std::fabs(h) > 1 || std::fabs(v) > 1) return fail("joystick values lie in -1..1");
    } else if (verb == "key") {
      static const char* kKeys[] = {"escape", "enter", "space"};
      if (!wantArgs(1) || std::find(std::begin(kKeys), std::end(kKeys), s.args[0]) == std::end(kKeys))
        return fail("key needs escape, enter or space");
    } else if (verb == "button") {
      static const char* kButtons[] = {"a", "b", "start"};
      if (!wantArgs(1) || std::find(std::begin(kButtons), std::end(kButtons), s.args[0]) == std::end(kButtons))
        return fail("button needs a, b or start");
    } else if (verb == "focus") {
      if (!wantArgs(1) || (s.args[0] != "lost" && s.args[0] != "back")) return fail("focus needs 'lost' or 'back'");
    } else if (verb == "release" || verb == "offline" || verb == "online" || verb == "quit") {
      if (!wantArgs(0)) return fail(verb + " takes no arguments");
    } else if (verb != "type") {
      // `type` was checked while its arguments were read. A line with no verb, such as "at 5",
      // ends up here with an empty name.
      return fail("unknown step '" + verb + "'");
    }
    out->push_back(std::move(s));
  }
  // The stable sort keeps steps with equal times in file order, so a tap written before a release
  // at 2.0 still runs first.
  std::stable_sort(out->begin(), out->end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return true;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, ScriptTargets targets)
    : steps_(std::move(steps)), targets_(std::move(targets)) {}

// An empty callback means the target is absent, and it is tested first because calling an empty
// std::function throws. Only tap and type can report a failure of their own; the other callbacks
// return nothing and count as done once called.
bool ScriptPlayer::Run(const ScriptStep& s, std::string* reason) {
  auto missing = [&](const char* what) {
    *reason = std::string(what) + " is not available in this build";
    return false;
  };
  if (s.verb == "tap") return targets_.tap ? targets_.tap(s.args[0], reason) : missing("tapping");
  if (s.verb == "type") return targets_.type ? targets_.type(s.args[0], s.args[1], reason) : missing("typing");
  if (s.verb == "joystick") {
    if (!targets_.joystick) return missing("the joystick");
    targets_.joystick(std::strtof(s.args[0].c_str(), nullptr), std::strtof(s.args[1].c_str(), nullptr));
    return true;
  }
  if (s.verb == "release") {
    if (!targets_.release) return missing("the joystick");
    targets_.release();
    return true;
  }
  if (s.verb == "key" || s.verb == "button") {
    if (!targets_.press) return missing("keys and controller buttons");
    targets_.press(s.verb, s.args[0]);
    return true;
  }
  if (s.verb == "focus") {
    if (!targets_.focus) return missing("focus");
    targets_.focus(s.args[0] == "back");
    return true;
  }
  if (s.verb == "offline" || s.verb == "online") {
    if (!targets_.network) return missing("the network switch");
    targets_.network(s.verb == "offline");
    return true;
  }
  if (s.verb == "quit") {
    // Unlike the other verbs, quit succeeds even without a callback.
    if (targets_.quit) targets_.quit();
    return true;
  }
  *reason = "unknown step";
  return false;
}

// Catches up on all steps due since the last call, so several may run in one frame.
bool ScriptPlayer::RunDue(double runSeconds) {
  if (failed_) return false;
  // The tolerance absorbs rounding in a summed clock: 0.1 added ten times gives
  // 0.9999999999999999, and a step at 1.0 should still run then.
  while (!failed_ && next_ < steps_.size() && steps_[next_].at <= runSeconds + 1e-9) {
    const ScriptStep& s = steps_[next_++];
    std::string reason;
    if (!Run(s, &reason)) {
      // Once set, later calls return false at the top, so the failure is traced once and the
      // remaining steps never run.
      failed_ = true;
      TraceEvent("script_error").Int("line", s.line).Str("reason", reason).Emit();
      return false;
    }
  }
  return true;
}

}  // namespace sb::app
