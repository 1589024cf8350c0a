// Text: line breaking (wrapping, explicit breaks, long words, spaces), drawing with alignment,
// outline and shadow, shrinking to fit, and the `text` trace line of traced texts.
#include "engine/ui/ui.h"
#include "tests/ui/ui_fixture.h"

namespace sb {
namespace {

std::vector<std::string> Lines(std::string_view text, float maxWidth, float size = 40) {
  TextLayout l = LayoutText(text, FontStyle::Bold, size, maxWidth);
  std::vector<std::string> out;
  for (const TextLine& line : l.lines) out.emplace_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsAtSpaces) {
  ASSERT_TRUE(FontsAvailable());
  using L = std::vector<std::string>;
  const float hw = MeasureText("hello world", FontStyle::Bold, 40);
  EXPECT_EQ(Lines("hello world", 0), (L{"hello world"}));          // no wrapping
  EXPECT_EQ(Lines("hello world", hw + 1), (L{"hello world"}));     // just fits
  EXPECT_EQ(Lines("hello world", hw - 1), (L{"hello", "world"}));
  EXPECT_EQ(Lines("one   two", MeasureText("one", FontStyle::Bold, 40) + 5), (L{"one", "two"}));  // spaces eaten at the break
  EXPECT_EQ(Lines("CLAIM\nNOW", 0), (L{"CLAIM", "NOW"}));
  EXPECT_EQ(Lines("a\n\nb", 0), (L{"a", "", "b"}));
  EXPECT_EQ(Lines("", 100), (L{""}));
  EXPECT_EQ(Lines("Round 2 Starts In: 4", 0).size(), 1u);
  // A word wider than the line is broken between characters, never lost.
  L parts = Lines("abcdefghijkl", MeasureText("abcd", FontStyle::Bold, 40) + 0.5f);
  ASSERT_GE(parts.size(), 3u);
  std::string joined;
  for (auto& p : parts) {
    EXPECT_LE(MeasureText(p, FontStyle::Bold, 40), MeasureText("abcd", FontStyle::Bold, 40) + 0.5f);
    joined += p;
  }
  EXPECT_EQ(joined, "abcdefghijkl");
}

TEST(TextLayout, MetricsScaleWithSizeAndIgnoreTrailingSpaces) {
  EXPECT_NEAR(MeasureText("hi   ", FontStyle::Bold, 40), MeasureText("hi", FontStyle::Bold, 40), 1e-4f);
  EXPECT_NEAR(MeasureText("coins", FontStyle::Bold, 80), 2 * MeasureText("coins", FontStyle::Bold, 40), 1e-3f);
  EXPECT_LT(MeasureText("coins", FontStyle::Regular, 40), MeasureText("coins", FontStyle::Bold, 40));
  TextLayout l = LayoutText("a\nb\nc", FontStyle::Bold, 50, 0);
  EXPECT_NEAR(l.height, 3 * l.lineHeight, 1e-4f);
  EXPECT_GT(l.lineHeight, 50);  // a line is taller than the em
  EXPECT_NEAR(LayoutText("a\nb", FontStyle::Bold, 50, 0, 1.5f).lineHeight, 1.5f * l.lineHeight, 1e-3f);
}

TEST_F(UiTest, TextDrawsGlyphsAlignedInItsRectWithOutlineAndShadow) {
  Text* t = UiBuild::AddText(canvas, "Label", "AB", 60, Color::White(), {0, 0}, {100, 100}, {600, 200});
  t->alignment = TextAnchor::MiddleLeft;
  Ui::BuildDrawList();
  const UiDrawList& l = FrameUiDrawList();
  ASSERT_EQ(l.Vertices().size(), 8u);  // two glyph quads
  ASSERT_EQ(l.Commands().size(), 1u);
  EXPECT_NE(l.Commands()[0].texture, 0u);  // the glyph atlas
  UiRect b = Bounds(l.Vertices());
  EXPECT_NEAR(b.x, 50, 3);  // starts at the left edge (window pixels)
  EXPECT_NEAR(b.y + b.h * 0.5f, 100, 6);  // centred vertically in 50..150

  t->alignment = TextAnchor::MiddleRight;
  Ui::BuildDrawList();
  UiRect r = Bounds(FrameUiDrawList().Vertices());
  EXPECT_NEAR(r.x + r.w, 350, 3);

  t->outline = true;
  t->shadow = true;
  Ui::BuildDrawList();
  EXPECT_EQ(FrameUiDrawList().Vertices().size(), 8u * 10);  // shadow + 8 outline passes + fill
  EXPECT_LT(FrameUiDrawList().Vertices()[0].color.r, 0.5f);  // the dark passes come first
  EXPECT_EQ(FrameUiDrawList().Vertices().back().color, Color::White());

  t->SetText("A B\nC");  // spaces and line breaks draw nothing
  t->outline = t->shadow = false;
  Ui::BuildDrawList();
  EXPECT_EQ(FrameUiDrawList().Vertices().size(), 12u);
}

TEST_F(UiTest, BestFitShrinksLongTextIntoItsRect) {
  Text* t = UiBuild::AddText(canvas, "Name", "A rather long player name", 80, Color::White(), {0, 0}, {0, 0}, {300, 100});
  t->wrap = false;
  EXPECT_EQ(t->EffectiveFontSize(), 80);
  t->bestFit = true;
  t->minFontSize = 10;
  float fitted = t->EffectiveFontSize();
  EXPECT_LT(fitted, 80);
  EXPECT_LE(MeasureText(t->GetText(), FontStyle::Bold, fitted), 300.5f);
  t->SetText("Hi");
  EXPECT_EQ(t->EffectiveFontSize(), 80);  // short text keeps its size
}

TEST_F(UiTest, TracedTextsWriteATextLineWhenTheirTextChanges) {
  Trace& trace = Trace::Of(engine);
  trace.CaptureToMemory(true);
  Text* timer = UiBuild::AddText(canvas, "Timer", "", 60, Color::White(), {0, 0}, {0, 0}, {300, 100});
  timer->Obj().SetTraceName("timerText");
  Text* plain = UiBuild::AddText(canvas, "Plain", "", 60, Color::White(), {0, 0}, {0, 0}, {300, 100});
  trace.ClearCaptured();
  timer->SetText("59");
  timer->SetText("59");  // unchanged: no line
  plain->SetText("anything");
  timer->SetText("Round 2 Starts In: \"4\"");
  std::string got = trace.Captured();
  EXPECT_NE(got.find("\"ev\":\"text\",\"obj\":\"timerText\",\"text\":\"59\""), std::string::npos) << got;
  EXPECT_NE(got.find("\"text\":\"Round 2 Starts In: \\\"4\\\"\""), std::string::npos) << got;
  size_t lines = size_t(std::count(got.begin(), got.end(), '\n'));
  EXPECT_EQ(lines, 2u) << got;
}

}  // namespace
}  // namespace sb
