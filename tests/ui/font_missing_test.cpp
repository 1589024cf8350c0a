// Without the font files the UI says what to install, keeps laying out and draws no text.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/ui.h"

namespace sb {
namespace {

std::string g_log;
void Sink(LogLevel level, std::string_view tag, std::string_view line, void*) {
  if (level >= LogLevel::Error && tag == "ui") g_log += std::string(line) + "\n";
}

TEST(FontMissing, ExplainsOnceAndKeepsGoing) {
  setenv("SB_FONT_DIR", "/nonexistent/fonts", 1);
  Engine engine;
  Log::Of(engine).SetToStderr(false);
  Log::Of(engine).SetSink(&Sink, nullptr);
  EXPECT_FALSE(FontsAvailable());
  EXPECT_NE(g_log.find("fonts-dejavu-core"), std::string::npos) << g_log;
  EXPECT_NE(g_log.find("/nonexistent/fonts/DejaVuSans-Bold.ttf"), std::string::npos) << g_log;
  size_t before = g_log.size();
  TextLayout l = LayoutText("two\nlines", FontStyle::Bold, 40, 0);
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_GT(l.width, 0);
  EXPECT_EQ(g_log.size(), before);  // said once, not every frame

  Ui::Install(engine);
  Object* canvas = UiBuild::CanvasRoot(engine, "Canvas");
  UiBuild::AddText(canvas, "Label", "hello", 60, Color::White(), {0, 0}, {0, 0}, {400, 100});
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(FrameUiDrawList().Vertices().empty());
  Ui::Uninstall();
}

}  // namespace
}  // namespace sb
