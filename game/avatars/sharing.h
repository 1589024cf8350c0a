// Sharing stickers: the sharing kit seam, its desktop form, the stickers the game draws, and the
// share buttons.
//
// CreativeKit is the seam a phone's sharing SDK would sit behind: Share() takes a share record
// and returns at once; the outcome comes later as a send-succeeded or send-failed event. The
// desktop form, DesktopCreativeKit, draws the sticker into a PNG file in the state folder
// ("share-<n>-<sticker>.png"), appends a record of the share to "shares.jsonl" beside it and tells
// the player where the file is. Stickers are drawn by the game (a badge with the sticker's title),
// 200x200 for the menus' shares, which carry the store link, and 300x300 for the plain sticker.
//
// SnapShareScript's three shares (the logo, the next game to unlock, the current arena theme)
// vibrate and send "CreativeKitShare"; CameraShareHandler shares the plain sticker without a link
// and logs the kit's outcome while it is enabled. Sharing never changes game state.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/avatars/snap_kit.h"

namespace sb::game {

class StateFolder;

enum class ShareKind { Photo = 0, Video = 1, NoSnap = 2 };

struct ShareSticker {
  std::string file;  // the sticker picture, by its asset name ("tumblewick.png", "Stickers/...")
  float PosX = 0, PosY = 0, Width = 0, Height = 0, RotationDegreesClockwise = 0;
};

struct ShareContent {
  ShareKind shareKind = ShareKind::NoSnap;
  std::string file;                           // photo or video; none for NoSnap
  std::optional<std::string> AttachmentUrl;   // the link the share carries
  std::optional<std::string> CaptionText;     // never set by the game
  ShareSticker Sticker;
};

class CreativeKit {
 public:
  virtual ~CreativeKit() = default;
  virtual void Share(const ShareContent& content) = 0;
  Signal<> OnSendSucceededEvent;
  Signal<const std::string&> OnSendFailedEvent;

  static CreativeKit& Instance();           // the desktop kit unless a test installs another
  static void SetInstance(CreativeKit* kit);  // null: the desktop kit again
};

class DesktopCreativeKit final : public CreativeKit {
 public:
  // Writes into `folder` (the state folder), whose place on disk `where` names for the player.
  void SetFolder(StateFolder* folder, std::string where);
  // Told the outcome in the player's words ("Sticker saved to ...").
  std::function<void(const std::string&)> tell;
  void Share(const ShareContent& content) override;
  const std::string& LastFile() const { return lastFile_; }

 private:
  StateFolder* folder_ = nullptr;
  std::string where_;
  std::string lastFile_;
};
DesktopCreativeKit& TheDesktopCreativeKit();

// The sticker of that asset name, drawn at size x size pixels.
RasterImage DrawSticker(std::string_view stickerFile, int size);
// The sticker's title: "Splash Brawl" for the logo, a game's or a theme's name for theirs.
std::string StickerTitle(std::string_view stickerFile);

inline constexpr std::string_view kLogoSticker = "tumblewick.png";
inline constexpr std::string_view kCameraSticker = "sticker.png";

class SnapShareScript final : public ComponentOf<SnapShareScript> {
 public:
  bool isSticker = true;
  bool shareLogo = true;
  std::string stickerPath = std::string(kLogoSticker);

  void ShareSticker();
  void ShareSticker_External();
  void ShareSticker_Themes();

 private:
  void Share(const std::string& file);
};

class CameraShareHandler final : public ComponentOf<CameraShareHandler> {
 public:
  void OnButtonTap_CameraShare();
  void OnEnable() override;
  void OnDisable() override;

 private:
  int okSub_ = 0, failSub_ = 0;
};

}  // namespace sb::game
