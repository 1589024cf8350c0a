// Scripted input: one timed step a line, executed in the frame's input phase.
//
//   at 1.0 tap TapToPlayButton    # press the active button whose object is named TapToPlayButton
//   at 5.0 joystick 0.0 1.0       # hold the joystick (and the screen) at H, V until changed
//   at 9.0 release
//   at 12.0 focus lost            # or: focus back
//   at 20.0 type NameField Alex
//   at 30.0 offline               # or: online
//   at 40.0 key escape            # a key pressed and let go: escape, enter or space
//   at 41.0 button start          # a controller's button pressed and let go: a, b or start
//   at 90.0 quit
//
// Times are run seconds (unscaled). A step that cannot be carried out writes a `script_error`
// trace line and ends the run with exit status 3.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sb::app {

struct ScriptStep {
  double at = 0;
  int line = 0;
  std::string verb;               // tap, joystick, release, focus, type, key, button, offline, online, quit
  std::vector<std::string> args;  // verb arguments; `type` keeps the rest of the line as one text
  std::string text;               // the step as written (for error messages)
};

// Scripts are small text files; anything larger is refused rather than read into memory.
inline constexpr size_t kMaxScriptBytes = size_t(4) << 20;

// Reads a script file: a regular file of at most kMaxScriptBytes. A folder, a device, a pipe or a
// larger file is unreadable: returns false with the reason in `error`.
bool ReadScriptFile(const std::string& path, std::string* source, std::string* error);

// Parses a script (a UTF-8 byte-order mark at the start is skipped). On a malformed line returns
// false with "line N: why" in `error`, the line's control characters escaped (\xNN) so a message
// cannot play tricks on a terminal, and a very long line cut short.
bool ParseScript(const std::string& source, std::vector<ScriptStep>* out, std::string* error);

// `text` with control characters and bytes that are not UTF-8 written as \xNN (a C1 control as
// \u00NN), cut after `maxChars` characters with "...".
std::string EscapeForMessage(std::string_view text, size_t maxChars = 120);

// What the steps act on. Each returns false with a reason when the step cannot be carried out.
struct ScriptTargets {
  std::function<bool(const std::string& name, std::string* reason)> tap;
  std::function<bool(const std::string& name, const std::string& text, std::string* reason)> type;
  std::function<void(float h, float v)> joystick;
  std::function<void()> release;
  std::function<void(bool focused)> focus;
  std::function<void(bool offline)> network;
  std::function<void()> quit;
  // `key NAME` and `button NAME` (verb, name): a press and release, as the window reports them.
  std::function<void(const std::string& verb, const std::string& name)> press;
};

class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptStep> steps, ScriptTargets targets);
  // Runs every step due at `runSeconds`. Returns false when a step failed (already traced).
  bool RunDue(double runSeconds);
  bool Failed() const { return failed_; }
  bool Finished() const { return next_ >= steps_.size(); }

 private:
  bool Run(const ScriptStep& s, std::string* reason);
  std::vector<ScriptStep> steps_;
  ScriptTargets targets_;
  size_t next_ = 0;
  bool failed_ = false;
};

}  // namespace sb::app
