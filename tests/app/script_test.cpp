/*
 * Follows a run script from file to action. ReadScriptFile fetches the text, ParseScript turns it
 * into steps ordered by time, and ScriptPlayer hands each due step to a callback in ScriptTargets.
 * Every step keeps the number of its source line, because errors are reported by line even after
 * sorting. The first failure ends things at either stage: a bad line fails the whole parse, and a
 * failed step stops the player.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/script.h"
#include "engine/core/core.h"

using namespace sb::app;

TEST(Script, ParsesEveryStepKind) {
  std::vector<ScriptStep> steps;
  std::string err;
  ASSERT_TRUE(ParseScript("# a comment\n"
                          "at 1.0 tap TapToPlayButton    # press play\n"
                          "at 5 joystick 0.0 1.0\n"
                          "at 9.0 release\n"
                          "at 12.0 focus lost\n"
                          "at 15.5 focus back\n"
                          "at 20.0 type NameField Alex the Great\n"
                          "at 30.0 offline\n"
                          "at 31.0 online\n"
                          "\n"
                          "at 90.0 quit\n"
                          "at 40 key escape\n"
                          "at 41 button start\n",
                          &steps, &err))
      << err;
  ASSERT_EQ(steps.size(), 11u);
  EXPECT_EQ(steps[0].verb, "tap");
  EXPECT_EQ(steps[0].args[0], "TapToPlayButton");
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[5].verb, "type");
  // The text to type runs to the end of the line and stays one argument, spaces included.
  EXPECT_EQ(steps[5].args[1], "Alex the Great");
  // Sorted by time, the key at 40 and the button at 41 move ahead of the quit at 90, which was
  // written before them.
  EXPECT_EQ(steps[8].verb, "key");
  EXPECT_EQ(steps[9].args[0], "start");
  EXPECT_DOUBLE_EQ(steps[10].at, 90.0);
}

TEST(Script, MalformedLinesNameTheirLine) {
  const char* bad[] = {"tap X", "at x tap X", "at 1 jump", "at 1 tap", "at 1 joystick 2 0", "at 1 focus maybe",
                       "at 1 quit now", "at -1 quit", "at 1 type", "at 1 key f1",
                       "at 1 key", "at 1 button x"};
  for (const char* line : bad) {
    std::vector<ScriptStep> steps;
    std::string err;
    // The comment line in front makes the expected number 2, so a parser that reported a fixed 1
    // or counted only steps would be caught.
    EXPECT_FALSE(ParseScript(std::string("# first\n") + line + "\n", &steps, &err)) << line;
    EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
  }
}

TEST(Script, StepsRunWhenDueAndAFailureIsTraced) {
  std::vector<ScriptStep> steps;
  std::string err;
  ASSERT_TRUE(ParseScript("at 2 tap Missing\nat 1 joystick 0.5 -1\nat 3 quit\n", &steps, &err));
  float h = 0, v = 0;
  bool quit = false;
  ScriptTargets t;
  t.joystick = [&](float a, float b) { h = a; v = b; };
  t.tap = [](const std::string& name, std::string* reason) {
    *reason = "no active button named " + name;
    return false;
  };
  t.quit = [&] { quit = true; };
  ScriptPlayer p(steps, t);
  sb::Engine engine;  // its trace gets the script's lines
  sb::Trace& trace = sb::Trace::Of(engine);
  trace.CaptureToMemory(true);
  EXPECT_TRUE(p.RunDue(0.5));
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(p.RunDue(1.0));  // steps are sorted by time
  EXPECT_FLOAT_EQ(h, 0.5f);
  EXPECT_FLOAT_EQ(v, -1.0f);
  EXPECT_FALSE(p.RunDue(2.0));
  EXPECT_TRUE(p.Failed());
  EXPECT_NE(trace.Captured().find("\"ev\":\"script_error\",\"line\":1,\"reason\":\"no active button named Missing\""),
            std::string::npos)
      << trace.Captured();
  // The quit at 3 is due by now, so only the earlier failure holds it back.
  EXPECT_FALSE(p.RunDue(5.0));  // nothing runs after a failure
  EXPECT_FALSE(quit);
}

TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
  std::vector<ScriptStep> steps;
  std::string err;
  // The literal is split because a hex escape takes in every hex digit after it: the "a" of "at"
  // would otherwise join \xBF.
  ASSERT_TRUE(ParseScript("\xEF\xBB\xBF" "at 1 quit\n", &steps, &err)) << err;
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].verb, "quit");
  // Anywhere else it is an ordinary (bad) word.
  EXPECT_FALSE(ParseScript("at 1 quit\n\xEF\xBB\xBF" "at 2 quit\n", &steps, &err));
}

TEST(Script, ErrorsEscapeControlCharactersAndCutLongLines) {
  std::vector<ScriptStep> steps;
  std::string err;
  // An escape sequence that would recolour or clear a terminal, a C1 control, a stray byte.
  ASSERT_FALSE(ParseScript("go \x1b[2Jboom\x07 \xC2\x9B \xFF\n", &steps, &err));
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
  // C2 9B is valid UTF-8 for U+009B, so it is shown as a code point; FF can never occur in UTF-8
  // and is shown as a bare byte.
  EXPECT_NE(err.find("\\x1b[2Jboom\\x07 \\u009b \\xff"), std::string::npos) << err;
  // Ordinary UTF-8 stays readable.
  EXPECT_EQ(EscapeForMessage("Zoë \xE2\x98\x85"), "Zoë \xE2\x98\x85");
  ASSERT_FALSE(ParseScript("go " + std::string(100000, 'x') + "\n", &steps, &err));
  EXPECT_LT(err.size(), 300u);
  EXPECT_EQ(err.substr(err.size() - 3), "...");
}

TEST(Script, OnlySmallRegularFilesAreRead) {
  // A writable array, since mkdtemp replaces the X's in place.
  char tmpl[] = "/tmp/sb_script_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  auto write = [&](const std::string& name, size_t bytes) {
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    std::string line = "at 1 quit\n";
    // Writes whole lines until the size is reached: 10 bytes give exactly one line. The big file
    // is thus made of valid steps, leaving its size as the reason to refuse it.
    for (size_t n = 0; n < bytes; n += line.size()) std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  };
  write("ok.txt", 10);
  write("big.txt", kMaxScriptBytes + 10);
  std::string source, err;
  EXPECT_TRUE(ReadScriptFile(dir + "/ok.txt", &source, &err)) << err;
  EXPECT_EQ(source, "at 1 quit\n");
  // /dev/zero never ends, so a reader that simply read to the end of the file would hang here.
  for (const std::string& path : {dir, std::string("/dev/zero"), dir + "/big.txt", dir + "/missing.txt"}) {
    // Cleared each time, or the previous path's message would satisfy the check that this one gave
    // a reason.
    err.clear();
    EXPECT_FALSE(ReadScriptFile(path, &source, &err)) << path;
    EXPECT_FALSE(err.empty()) << path;
  }
  // The files go first because rmdir removes only an empty directory.
  std::remove((dir + "/ok.txt").c_str());
  std::remove((dir + "/big.txt").c_str());
  ::rmdir(dir.c_str());
}
