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
  Tracing() { trace.CaptureToMemory(true); }
};

TEST_F(Tracing, LinesStartWithFrameTimeAndEvent) {
  Frames(3);
  TraceEvent("text").Str("obj", "timerText").Str("text", "59").Emit();
  TraceEvent("round").Str("game", "bombTag").Str("op", "end").Bool("won", true).Int("n", -12).Emit();
  auto lines = Lines(trace.Captured());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "{\"f\":3,\"t\":0.0500,\"ev\":\"text\",\"obj\":\"timerText\",\"text\":\"59\"}");
  EXPECT_EQ(lines[1], "{\"f\":3,\"t\":0.0500,\"ev\":\"round\",\"game\":\"bombTag\",\"op\":\"end\",\"won\":true,\"n\":-12}");
  // "t" is run time, unscaled.
  engine.SetTimeScale(0);
  Frames(3);
  trace.ClearCaptured();
  TraceEvent("x").Emit();
  EXPECT_EQ(trace.Captured(), "{\"f\":6,\"t\":0.1000,\"ev\":\"x\"}\n");
}

TEST_F(Tracing, StringsAreEscapedAndEveryLineParses) {
  const std::string tricky = "say \"hi\"\\ then\nnew line\ttab \x01 caf\xc3\xa9 /";
  TraceEvent("text").Str("obj", "a\"key").Str("text", tricky).Emit();
  const std::string& line = trace.Captured();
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
    trace.ClearCaptured();
    TraceEvent("text").Str("text", c.in).Emit();
    std::string l = Lines(trace.Captured())[0];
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
    trace.ClearCaptured();
    TraceEvent("n").Num("v", c.v).Emit();
    EXPECT_NO_THROW(nlohmann::json::parse(Lines(trace.Captured())[0])) << c.text;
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
  EXPECT_EQ(trace.Captured(),
            "{\"f\":0,\"t\":0.0000,\"ev\":\"active\",\"obj\":\"levelFailedPanel\",\"on\":false}\n"
            "{\"f\":0,\"t\":0.0000,\"ev\":\"active\",\"obj\":\"levelFailedPanel\",\"on\":true}\n");
  Object* copy = engine.Clone(panel);
  trace.ClearCaptured();
  copy->SetActive(false);
  EXPECT_NE(trace.Captured().find("levelFailedPanel"), std::string::npos) << "clones keep the trace name";
}

TEST_F(Tracing, LogLinesGoToTheTraceAndTheSink) {
  Frames(1);
  LogWarn("task", "refused ", 3, " times");
  LogInfo("scene", "loaded \"game\"");
  auto lines = Lines(trace.Captured());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "{\"f\":1,\"t\":0.0167,\"ev\":\"log\",\"level\":\"warn\",\"line\":\"task: refused 3 times\"}");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["line"], "scene: loaded \"game\"");
  EXPECT_EQ(logs, (std::vector<std::string>{"warn task: refused 3 times", "info scene: loaded \"game\""}));

  // Lines below the level are dropped everywhere.
  Log::Of(engine).SetLevel(LogLevel::Warn);
  trace.ClearCaptured();
  LogInfo("scene", "quiet");
  LogDebug("scene", "quieter");
  LogError("profile", "loud");
  Log::Of(engine).SetLevel(LogLevel::Info);
  EXPECT_EQ(Lines(trace.Captured()).size(), 1u);
  EXPECT_EQ(logs.back(), "error profile: loud");
}

TEST_F(Tracing, LogLinesGoToStandardErrorWithLevelAndTag) {
  Log::Of(engine).SetToStderr(true);
  ::testing::internal::CaptureStderr();
  LogWarn("physics", "body ", 4, " has no shape");
  LogDebug("physics", "not shown at the default level");
  std::string err = ::testing::internal::GetCapturedStderr();
  Log::Of(engine).SetToStderr(false);
  EXPECT_EQ(err, "[warn] physics: body 4 has no shape\n");
}

TEST_F(Tracing, NothingIsWrittenWithoutATraceAndFilesCanBeOpened) {
  trace.CaptureToMemory(false);
  EXPECT_FALSE(trace.IsOpen());
  TraceEvent("x").Str("a", "b").Emit();
  EXPECT_EQ(trace.Captured(), "");

  const std::string path = ::testing::TempDir() + "/core_trace_test.jsonl";
  ASSERT_TRUE(trace.Open(path));
  TraceEvent("run").Int("seed", 7).Str("version", "test").Emit();
  trace.Close();
  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "{\"f\":0,\"t\":0.0000,\"ev\":\"run\",\"seed\":7,\"version\":\"test\"}");
  std::remove(path.c_str());
  EXPECT_FALSE(trace.Open("/nonexistent-dir/trace.jsonl"));
  EXPECT_FALSE(trace.IsOpen());
}

TEST_F(Tracing, AFileGetsEveryLineAtOnceAndAWriteErrorStopsItLoudly) {
  trace.CaptureToMemory(false);
  const std::string path = ::testing::TempDir() + "/core_trace_flush.jsonl";
  ASSERT_TRUE(trace.Open(path));
  TraceEvent("pref").Str("key", "Coins").Int("value", 40).Emit();
  // Read while the trace is still open: a killed run must not have lost what it already did.
  std::ifstream in(path);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find("\"key\":\"Coins\""), std::string::npos) << line;
  trace.Close();
  std::remove(path.c_str());

  // A device that is always full: the first line fails, the trace closes and says so once.
  ASSERT_TRUE(trace.Open("/dev/full"));
  EXPECT_FALSE(trace.Failed());
  TraceEvent("run").Int("seed", 1).Emit();
  EXPECT_TRUE(trace.Failed());
  EXPECT_FALSE(trace.IsOpen());
  EXPECT_TRUE(Logged("error trace: cannot write the trace")) << (logs.empty() ? "" : logs.back());
  TraceEvent("x").Emit();  // harmless afterwards
  ASSERT_TRUE(trace.Open(path));
  EXPECT_FALSE(trace.Failed()) << "a new trace starts clean";
  trace.Close();
  std::remove(path.c_str());
}

// Each engine writes to its own trace and logs by its own settings: what one engine was given
// never reaches the next, and a trace handed to an engine at construction gets every line of it,
// its teardown's included, while the one made before it keeps only its own.
TEST(EngineTrace, EachEngineWritesToItsOwnTraceAndLog) {
  auto handed = std::make_shared<Trace>();
  handed->CaptureToMemory(true);
  TraceEvent(handed.get(), "run").Int("seed", 3).Emit();  // before any engine exists
  std::vector<std::string> firstLogs;
  {
    Engine first(1, handed);
    Log::Of(first).SetToStderr(false);
    Log::Of(first).SetLevel(LogLevel::Warn);
    Log::Of(first).SetSink([](LogLevel, std::string_view tag, std::string_view line, void* user) {
      static_cast<std::vector<std::string>*>(user)->push_back(std::string(tag) + ": " + std::string(line));
    }, &firstLogs);
    EXPECT_EQ(&Trace::Of(first), handed.get());
    first.Frame(1.0 / 60.0);
    Object* panel = first.Create("Panel");
    panel->SetTraceName("panel");
    LogWarn("first", "kept");
    LogInfo("first", "below its level");
    panel->SetActive(false);
  }
  // The engine is gone; its trace stays with whoever still holds it, with every line in order.
  auto lines = Lines(handed->Captured());
  ASSERT_EQ(lines.size(), 3u) << handed->Captured();
  EXPECT_NE(lines[0].find("\"ev\":\"run\""), std::string::npos);
  EXPECT_NE(lines[1].find("first: kept"), std::string::npos);
  EXPECT_NE(lines[2].find("\"obj\":\"panel\",\"on\":false"), std::string::npos);
  EXPECT_EQ(firstLogs, std::vector<std::string>{"first: kept"});

  Engine second(2);
  EXPECT_NE(&Trace::Of(second), handed.get());
  EXPECT_FALSE(Trace::Of(second).IsOpen()) << "a fresh engine traces nowhere until asked";
  EXPECT_EQ(Log::Of(second).Level(), Log::DefaultLevel());
  EXPECT_TRUE(Log::Of(second).ToStderr());
  Log::Of(second).SetToStderr(false);
  Trace::Of(second).CaptureToMemory(true);
  LogInfo("second", "its own");
  EXPECT_EQ(Lines(Trace::Of(second).Captured()).size(), 1u);
  EXPECT_EQ(Lines(handed->Captured()).size(), 3u) << "the first engine's trace hears nothing of the second";
  EXPECT_EQ(firstLogs.size(), 1u) << "nor does its sink";
}

}  // namespace
}  // namespace sb::test
