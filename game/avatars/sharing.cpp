/*
 * Turns a tap on a share button into a sticker request and hands it to the current sharing kit.
 * The desktop kit draws the sticker itself, saves it as a numbered PNG in its state folder and
 * appends one JSON line to a record file. The number of the next sticker is counted from those
 * lines, so the records and the file names depend on each other. The outcome goes out through the
 * kit's two events, which the camera handler listens to while enabled.
 */
#include "game/avatars/sharing.h"

#include <cctype>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "game/services/state_folder.h"
#include "game/services/tracking_manager.h"
#include "game/shell/arena_catalogue.h"
#include "game/shell/economy.h"
#include "game/shell/game_manager.h"

namespace sb::game {
namespace {
constexpr const char* kTag = "sharing";
constexpr std::string_view kRecords = "shares.jsonl";
// Borrowed, not owned: an installed kit has to outlive its use here, or be taken out with
// SetInstance(nullptr), which brings the desktop kit back.
CreativeKit* g_kit = nullptr;

// The picture's own name: the last part of the asset name, in a safe character set.
std::string FileBase(std::string_view file) {
  size_t slash = file.find_last_of('/');
  std::string base(slash == std::string_view::npos ? file : file.substr(slash + 1));
  // "Stickers/Games/My Game.png" ends up as "My_Game.png". An empty name or one with a leading dot
  // gets "sticker" in front, so ".png" becomes "sticker.png" and the result is never a hidden
  // file.
  for (char& c : base)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
  if (base.empty() || base[0] == '.') base = "sticker" + base;
  if (base.size() < 4 || base.substr(base.size() - 4) != ".png") base += ".png";
  return base;
}

// Colours by the sticker's kind: the logo, a game, a theme, the plain sticker.
Color Backdrop(std::string_view file) {
  if (file.find("Stickers/Games/") == 0) return Color::Hex(0x8e5cff);
  if (file.find("Stickers/Themes/") == 0) return Color::Hex(0x2ec4b6);
  if (file == kCameraSticker) return Color::Hex(0xff4f9a);
  return Color::Hex(0x36b5ff);
}
}  // namespace

std::string StickerTitle(std::string_view file) {
  // The asset path is the key into the game and theme catalogues, and the match must be exact. An
  // unknown path still gets a title, so drawing never fails for want of one.
  if (file == kLogoSticker || file == kCameraSticker) return "Splash Brawl";
  for (const UnlockGameData& g : DefaultUnlockGames())
    if (g.path == file) return g.gameName;
  for (const GroundData& t : DefaultGroundData())
    if (t.sharePath == file) return t.levelName;
  return "Splash Brawl";
}

RasterImage DrawSticker(std::string_view file, int size) {
  float s = float(size);
  RasterImage img(size, size);
  // A white die-cut edge round a coloured badge, as stickers have.
  img.FillRoundedRect({0, 0}, {s, s}, s * 0.22f, Color::White());
  // All measures are fractions of the size, so the design scales. At 200 this badge is inset by 10
  // pixels, and that margin is what shows as the white edge. Later shapes cover earlier ones, so
  // the order of the calls matters.
  img.FillRoundedRect({s * 0.05f, s * 0.05f}, {s * 0.95f, s * 0.95f}, s * 0.18f, Backdrop(file));
  img.FillCircle({s * 0.5f, s * 0.34f}, s * 0.17f, Color::Hex(0xffd23f));
  img.FillCircle({s * 0.5f, s * 0.34f}, s * 0.11f, Color::Hex(0x222222));
  img.FillRoundedRect({s * 0.48f, s * 0.12f}, {s * 0.52f, s * 0.2f}, s * 0.01f, Color::Hex(0xc9a66b));
  std::string title = StickerTitle(file);
  img.DrawText(title, s * 0.15f, Color::White(), {s * 0.5f, s * 0.68f}, s * 0.82f, s * 0.34f);
  return img;
}

// ---- the kit ----

CreativeKit& CreativeKit::Instance() { return g_kit ? *g_kit : TheDesktopCreativeKit(); }
void CreativeKit::SetInstance(CreativeKit* kit) { g_kit = kit; }

DesktopCreativeKit& TheDesktopCreativeKit() {
  static DesktopCreativeKit kit;
  return kit;
}

// The folder is only pointed to, so it must stay alive while shares can happen; null makes every
// share fail. The second argument is used just to form the path shown to the player.
void DesktopCreativeKit::SetFolder(StateFolder* folder, std::string where) {
  folder_ = folder;
  where_ = std::move(where);
}

void DesktopCreativeKit::Share(const ShareContent& c) {
  // Each failure takes this one route: the player's message first, if a teller is set, then the
  // failed event. It returns nothing, which lets the void method leave with "return fail(...)".
  auto fail = [this](const std::string& why) {
    if (tell) tell("Couldn't share the sticker: " + why);
    OnSendFailedEvent.Raise(why);
  };
  if (!folder_) return fail("there is nowhere to keep it");
  // Numbered after the shares already recorded, so an earlier sticker is never overwritten.
  int n = 1;
  // Each record is one line, so newlines count the shares: two records give "share-3-...", and a
  // missing record file gives 1.
  if (auto records = folder_->ReadText(kRecords))
    for (char ch : *records) n += ch == '\n';
  std::string name = "share-" + std::to_string(n) + "-" + FileBase(c.Sticker.file);
  // The picture is square, with the longer side as its size; the requested width and height are
  // kept apart in the record. Checking the range before drawing bounds the memory the image takes.
  int size = int(std::max(c.Sticker.Width, c.Sticker.Height));
  if (size < 16 || size > 1024) return fail("the sticker size is out of range");
  std::string png = DrawSticker(c.Sticker.file, size).EncodePng();
  if (png.empty() || !folder_->WriteText(name, png)) return fail("the sticker could not be written");
  // Json::Quote escapes line breaks inside names and links, which keeps a record to a single line
  // as the numbering above needs. Numbers are cut to whole ones, and a share without a link
  // records null.
  std::string record = "{\"shareKind\":" + std::to_string(int(c.shareKind)) + ",\"sticker\":" + Json::Quote(name) +
                       ",\"source\":" + Json::Quote(c.Sticker.file) + ",\"width\":" + std::to_string(int(c.Sticker.Width)) +
                       ",\"height\":" + std::to_string(int(c.Sticker.Height)) +
                       ",\"posX\":" + std::to_string(int(c.Sticker.PosX)) + ",\"posY\":" + std::to_string(int(c.Sticker.PosY)) +
                       ",\"rotation\":" + std::to_string(int(c.Sticker.RotationDegreesClockwise)) +
                       ",\"link\":" + (c.AttachmentUrl ? Json::Quote(*c.AttachmentUrl) : std::string("null")) + "}";
  // The record comes after the picture, so a line is never written for a sticker that could not be
  // saved.
  if (!folder_->AppendLine(kRecords, record)) return fail("the share could not be recorded");
  lastFile_ = where_.empty() ? name : Files::Join(where_, name);
  if (tell) tell("Sticker saved to " + lastFile_);
  OnSendSucceededEvent.Raise();
}

// ---- the share buttons ----

void SnapShareScript::Share(const std::string& file) {
  // The game manager may be absent: then there is no vibration and the link uses the fixed
  // application id, but the share still goes ahead.
  GameManager* gm = GameManager::Instance();
  if (gm) gm->VibrateWithAmountAs(15);
  TrackingManager::Instance().SendEvent(events::CreativeKitShare, "1");
  ShareContent c;
  c.shareKind = ShareKind::NoSnap;
  c.Sticker.file = file;
  c.Sticker.Width = c.Sticker.Height = 200;
  std::string link = "market://details?id={0}";
  link.replace(link.find("{0}"), 3, gm ? gm->applicationId : std::string("com.splashbrawl.game"));
  c.AttachmentUrl = link;
  CreativeKit::Instance().Share(c);
}

void SnapShareScript::ShareSticker() {
  if (!isSticker) return;
  Share(std::string(kLogoSticker));
}

void SnapShareScript::ShareSticker_External() {
  GameManager* gm = GameManager::Instance();
  // The path is asked for at the moment of the tap, so the sticker follows the game being unlocked
  // right then. Without a manager it falls back to the logo.
  Share(gm ? gm->GetEconomy().GetCurrentGameToUnlockPath() : std::string(kLogoSticker));
}

void SnapShareScript::ShareSticker_Themes() {
  GameManager* gm = GameManager::Instance();
  Share(gm ? gm->groundMaterialController().GetStickerPath() : std::string(kLogoSticker));
}

void CameraShareHandler::OnButtonTap_CameraShare() {
  // Unlike the other share buttons this sets no link, and neither vibrates nor sends a tracking
  // event.
  ShareContent c;
  c.shareKind = ShareKind::NoSnap;
  c.Sticker.file = std::string(kCameraSticker);
  c.Sticker.Width = c.Sticker.Height = 300;
  CreativeKit::Instance().Share(c);
}

void CameraShareHandler::OnEnable() {
  // The subscription numbers belong to the kit that is current now. OnDisable asks for the
  // instance again, so the same kit must still be in place for the removal to match.
  CreativeKit& kit = CreativeKit::Instance();
  okSub_ = kit.OnSendSucceededEvent.Add([] { LogInfo(kTag, "Creative Kit Share succeeded"); });
  failSub_ = kit.OnSendFailedEvent.Add([](const std::string&) { LogInfo(kTag, "Creative Kit Share failed"); });
}

void CameraShareHandler::OnDisable() {
  CreativeKit& kit = CreativeKit::Instance();
  kit.OnSendSucceededEvent.Remove(okSub_);
  kit.OnSendFailedEvent.Remove(failSub_);
}

}  // namespace sb::game
