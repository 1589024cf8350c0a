// The trace and the log: every line is one JSON object starting with "f", "t" and "ev";
// strings are escaped; shown and hidden traced objects and log lines land in the trace.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/core/core_fixture.h"

namespace sb::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class Tracing : public CoreTest {
 protected:
  Tracing() { Trace::CaptureToMemory(true); }
};

TEST_F(Tracing, LinesStartWithFrameTimeAndEvent) {
  Frames(3);
  TraceEvent("text").Str("obj", "timerText").Str("text", "59").Emit();
  TraceEvent("round").Str("game", "bombTag").Str("op", "end").Bool("won", true).Int("n", -12).Emit();
  auto lines = Lines(Trace::Captured());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "{\"f\":3,\"t\":0.0500,\"ev\":\"text\",\"obj\":\"timerText\",\"text\":\"59\"}");
  EXPECT_EQ(lines[1], "{\"f\":3,\"t\":0.0500,\"ev\":\"round\",\"game\":\"bombTag\",\"op\":\"end\",\"won\":true,\"n\":-12}");
  // "t" is run time, unscaled.
  engine.SetTimeScale(0);
  Frames(3);
  Trace::ClearCaptured();
  TraceEvent("x").Emit();
  EXPECT_EQ(Trace::Captured(), "{\"f\":6,\"t\":0.1000,\"ev\":\"x\"}\n");
}

TEST_F(Tracing, StringsAreEscapedAndEveryLineParses) {
  const std::string tricky = "say \"hi\"\\ then\nnew line\ttab \x01 caf\xc3\xa9 /";
  TraceEvent("text").Str("obj", "a\"key").Str("text", tricky).Emit();
  const std::string& line = Trace::Captured();
  EXPECT_NE(line.find("say \\\"hi\\\"\\\\ then\\nnew line\\ttab \\u0001"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << "one line per event";
  auto j = nlohmann::json::parse(Lines(line)[0]);
  EXPECT_EQ(j["text"], tricky);
  EXPECT_EQ(j["obj"], "a\"key");
  EXPECT_EQ(j.begin().key(), "ev") << "nlohmann sorts keys; the raw order is checked above";

  // Text that is not UTF-8 (a typed name, a script line) still gives a line that parses.
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"ok \xff\xfe!", "ok \xef\xbf\xbd\xef\xbf\xbd!"},
      {"cut \xc3", "cut \xef\xbf\xbd"},
      {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
      {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"emoji \xf0\x9f\x92\xa3 and \xe2\x82\xac", "emoji \xf0\x9f\x92\xa3 and \xe2\x82\xac"},
  };
  for (const Case& c : cases) {
    Trace::ClearCaptured();
    TraceEvent("text").Str("text", c.in).Emit();
    std::string l = Lines(Trace::Captured())[0];
    ASSERT_NO_THROW(nlohmann::json::parse(l)) << l;
    EXPECT_EQ(nlohmann::json::parse(l)["text"], c.out);
  }
}

TEST_F(Tracing, NumbersAreWrittenTheSameWayEveryRun) {
  struct Case { double v; const char* text; };
  const Case cases[] = {{0, "0"}, {3, "3"}, {-2.5, "-2.5"}, {0.2f, "0.2"}, {1.0 / 3, "0.333333"},
                        {1e-7, "1e-07"}, {123456789, "123456789"}, {NAN, "null"}, {INFINITY, "null"}};
  for (const Case& c : cases) {
    EXPECT_EQ(JsonNumber(c.v), c.text);
    Trace::ClearCaptured();
    TraceEvent("n").Num("v", c.v).Emit();
    EXPECT_NO_THROW(nlohmann::json::parse(Lines(Trace::Captured())[0])) << c.text;
  }
}

TEST_F(Tracing, TracedObjectsWriteActiveLines) {
  Object* panel = engine.Create("LevelFailedPanel");
  panel->SetTraceName("levelFailedPanel");
  Object* other = engine.Create("other");
  panel->SetActive(false);
  panel->SetActive(false);
  other->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(Trace::Captured(),
            "{\"f\":0,\"t\":0.0000,\"ev\":\"active\",\"obj\":\"levelFailedPanel\",\"on\":false}\n"
            "{\"f\":0,\"t\":0.0000,\"ev\":\"active\",\"obj\":\"levelFailedPanel\",\"on\":true}\n");
  Object* copy = engine.Clone(panel);
  Trace::ClearCaptured();
  copy->SetActive(false);
  EXPECT_NE(Trace::Captured().find("levelFailedPanel"), std::string::npos) << "clones keep the trace name";
}

TEST_F(Tracing, LogLinesGoToTheTraceAndTheSink) {
  Frames(1);
  LogWarn("task", "refused ", 3, " times");
  LogInfo("scene", "loaded \"game\"");
  auto lines = Lines(Trace::Captured());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "{\"f\":1,\"t\":0.0167,\"ev\":\"log\",\"level\":\"warn\",\"line\":\"task: refused 3 times\"}");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["line"], "scene: loaded \"game\"");
  EXPECT_EQ(logs, (std::vector<std::string>{"warn task: refused 3 times", "info scene: loaded \"game\""}));

  // Lines below the level are dropped everywhere.
  SetLogLevel(LogLevel::Warn);
  Trace::ClearCaptured();
  LogInfo("scene", "quiet");
  LogDebug("scene", "quieter");
  LogError("profile", "loud");
  SetLogLevel(LogLevel::Info);
  EXPECT_EQ(Lines(Trace::Captured()).size(), 1u);
  EXPECT_EQ(logs.back(), "error profile: loud");
}

TEST_F(Tracing, LogLinesGoToStandardErrorWithLevelAndTag) {
  SetLogToStderr(true);
  ::testing::internal::CaptureStderr();
  LogWarn("physics", "body ", 4, " has no shape");
  LogDebug("physics", "not shown at the default level");
  std::string err = ::testing::internal::GetCapturedStderr();
  SetLogToStderr(false);
  EXPECT_EQ(err, "[warn] physics: body 4 has no shape\n");
}

TEST_F(Tracing, NothingIsWrittenWithoutATraceAndFilesCanBeOpened) {
  Trace::CaptureToMemory(false);
  EXPECT_FALSE(Trace::IsOpen());
  TraceEvent("x").Str("a", "b").Emit();
  EXPECT_EQ(Trace::Captured(), "");

  const std::string path = ::testing::TempDir() + "/core_trace_test.jsonl";
  ASSERT_TRUE(Trace::Open(path));
  TraceEvent("run").Int("seed", 7).Str("version", "test").Emit();
  Trace::Close();
  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "{\"f\":0,\"t\":0.0000,\"ev\":\"run\",\"seed\":7,\"version\":\"test\"}");
  std::remove(path.c_str());
  EXPECT_FALSE(Trace::Open("/nonexistent-dir/trace.jsonl"));
  EXPECT_FALSE(Trace::IsOpen());
}

TEST_F(Tracing, AFileGetsEveryLineAtOnceAndAWriteErrorStopsItLoudly) {
  Trace::CaptureToMemory(false);
  const std::string path = ::testing::TempDir() + "/core_trace_flush.jsonl";
  ASSERT_TRUE(Trace::Open(path));
  TraceEvent("pref").Str("key", "Coins").Int("value", 40).Emit();
  // Read while the trace is still open: a killed run must not have lost what it already did.
  std::ifstream in(path);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find("\"key\":\"Coins\""), std::string::npos) << line;
  Trace::Close();
  std::remove(path.c_str());

  // A device that is always full: the first line fails, the trace closes and says so once.
  ASSERT_TRUE(Trace::Open("/dev/full"));
  EXPECT_FALSE(Trace::Failed());
  TraceEvent("run").Int("seed", 1).Emit();
  EXPECT_TRUE(Trace::Failed());
  EXPECT_FALSE(Trace::IsOpen());
  EXPECT_TRUE(Logged("error trace: cannot write the trace")) << (logs.empty() ? "" : logs.back());
  TraceEvent("x").Emit();  // harmless afterwards
  ASSERT_TRUE(Trace::Open(path));
  EXPECT_FALSE(Trace::Failed()) << "a new trace starts clean";
  Trace::Close();
  std::remove(path.c_str());
}

}  // namespace
}  // namespace sb::test
