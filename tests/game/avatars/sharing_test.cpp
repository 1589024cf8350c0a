// Sharing stickers: the desktop kit writes the drawn sticker and a record into the state folder
// and says where; the share buttons build the records the sharing kit expects.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "game/avatars/sharing.h"
#include "game/services/state_folder.h"
#include "tests/game/test_support.h"

namespace sb::game {
namespace {

// Checks sharing at three levels. A desktop kit runs against an in-memory folder, so the written
// files, the JSON lines and the messages can be read back; the drawing functions are checked by
// single pixels and titles; the share buttons run against the recording kit below. The buttons
// reach their kit through CreativeKit's one shared instance, so that test installs its own kit
// first and takes it out again before it ends.
struct RecordingKit final : CreativeKit {
  // Stores a copy, so the record can still be read after the button's own one is gone.
  void Share(const ShareContent& c) override { shares.push_back(c); }
  std::vector<ShareContent> shares;
};

TEST(DesktopCreativeKit, WritesTheStickerAndARecordAndSaysWhere) {
  MemoryStateFolder folder;
  DesktopCreativeKit kit;
  // The path serves only the message text here: files are looked up in the folder by bare name,
  // while told[0] carries the full path.
  kit.SetFolder(&folder, "/home/p/.local/state/splashbrawl");
  std::vector<std::string> told;
  kit.tell = [&](const std::string& t) { told.push_back(t); };
  int ok = 0, failed = 0;
  kit.OnSendSucceededEvent.Add([&] { ++ok; });
  kit.OnSendFailedEvent.Add([&](const std::string&) { ++failed; });

  ShareContent logo;
  logo.Sticker = {"tumblewick.png", 0, 0, 200, 200, 0};
  logo.AttachmentUrl = "market://details?id=com.splashbrawl.game";
  kit.Share(logo);
  ShareContent plain;
  plain.Sticker = {"sticker.png", 0, 0, 300, 300, 0};
  kit.Share(plain);
  ShareContent theme;
  // Only the last path part may reach the file name. The number in front counts the shares of this
  // kit, so this third one becomes share-3-SunnyLagoon.png.
  theme.Sticker = {"Stickers/Themes/../../SunnyLagoon.png", 0, 0, 200, 200, 0};
  kit.Share(theme);
  EXPECT_EQ(ok, 3);
  auto png = folder.ReadText("share-1-tumblewick.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_TRUE(folder.Exists("share-2-sticker.png"));
  EXPECT_TRUE(folder.Exists("share-3-SunnyLagoon.png")) << "only the picture's own name, in a safe form";
  EXPECT_EQ(told[0], "Sticker saved to /home/p/.local/state/splashbrawl/share-1-tumblewick.png");
  std::string records = folder.ReadText("shares.jsonl").value_or("");
  // The record names both the written file and the picture it came from. The logo never sets
  // shareKind, so 2 is the default.
  EXPECT_NE(records.find(R"({"shareKind":2,"sticker":"share-1-tumblewick.png","source":"tumblewick.png","width":200,)"),
            std::string::npos)
      << records;
  EXPECT_NE(records.find(R"("link":"market://details?id=com.splashbrawl.game"})"), std::string::npos);
  // Without an AttachmentUrl the link is written as null, not left out.
  EXPECT_NE(records.find(R"("width":300,"height":300,"posX":0,"posY":0,"rotation":0,"link":null})"), std::string::npos);

  // A failed write must raise the failure event and also tell the player why.
  folder.failWrites = true;
  kit.Share(logo);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(told.back(), "Couldn't share the sticker: the sticker could not be written");
}

TEST(Stickers, EachIsABadgeWithItsTitleOnATransparentCorner) {
  RasterImage logo = DrawSticker("tumblewick.png", 200);
  ASSERT_EQ(logo.Width(), 200);
  EXPECT_EQ(logo.At(0, 0).a, 0.0f) << "rounded corners";
  // Halfway along the width and two rows in, clear of the rounded corners.
  EXPECT_EQ(logo.At(100, 2).a, 1.0f) << "the white edge";
  EXPECT_EQ(StickerTitle("Stickers/Games/Snowball.png"), "Snowball");
  // A capital inside the name starts a new word; folder and extension are dropped.
  EXPECT_EQ(StickerTitle("Stickers/Themes/CandyCove.png"), "Candy Cove");
  EXPECT_EQ(StickerTitle("tumblewick.png"), "Splash Brawl");
  EXPECT_NE(DrawSticker("Stickers/Themes/CandyCove.png", 200).Pixels(),
            DrawSticker("Stickers/Themes/SunnyLagoon.png", 200).Pixels())
      << "the title is drawn";
  EXPECT_EQ(DrawSticker("sticker.png", 300).Width(), 300);
}

TEST(ShareButtons, BuildTheRecordsTheSharingKitTakes) {
  RecordingKit kit;
  CreativeKit::SetInstance(&kit);
  Engine engine;  // the trace lines go to it
  test::TraceCapture trace;
  SnapShareScript s;
  s.isSticker = false;
  s.ShareSticker();
  EXPECT_TRUE(kit.shares.empty()) << "the logo share runs only while isSticker is set";
  s.isSticker = true;
  s.ShareSticker();
  CameraShareHandler camera;
  camera.OnButtonTap_CameraShare();
  // Taken out before the first ASSERT, which would leave the test early and keep a pointer to a
  // dead local kit.
  CreativeKit::SetInstance(nullptr);
  ASSERT_EQ(kit.shares.size(), 2u);
  const ShareContent& a = kit.shares[0];
  EXPECT_EQ(a.shareKind, ShareKind::NoSnap);
  EXPECT_EQ(a.Sticker.file, "tumblewick.png");
  EXPECT_EQ(a.Sticker.Width, 200);
  EXPECT_EQ(a.Sticker.Height, 200);
  EXPECT_EQ(a.AttachmentUrl.value_or(""), "market://details?id=com.splashbrawl.game");
  EXPECT_FALSE(a.CaptionText);
  const ShareContent& b = kit.shares[1];
  EXPECT_EQ(b.Sticker.file, "sticker.png");
  EXPECT_EQ(b.Sticker.Width, 300);
  EXPECT_FALSE(b.AttachmentUrl);
  EXPECT_EQ(trace.Count({"\"analytics\"", "CreativeKitShare"}), 1u) << "the plain sticker sends none";
}

}  // namespace
}  // namespace sb::game
