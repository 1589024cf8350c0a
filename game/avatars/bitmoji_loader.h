// The avatar loader: keeps one model in the avatar holder and downloads the player's own.
//
// At every scene start the holder gets, in this order of choice: the signed-in player's cached
// model ("BitString"); else the placeholder from the model service (downloaded once a run, the
// cached copy after that); else the model that ships with the game. The shipped model goes in
// first, so the holder is never empty while a download runs.
//
// Sign-in: the menu's button and the login incentive's button open the sign-in kit. Once the
// handler has the user data, the player's model is downloaded with the access token (one such
// download at a time), cached, recorded in the profile and installed; the first time, the game
// scene reloads 2 s later so every fighter and menu wears it (only while the main menu is up: in a
// match the login flags wait for the next natural reload, which shows the welcome scene).
//
// Downloads never write the cached file directly: the HTTP layer writes a temporary file beside
// it, the model check runs on it, and only a fit model is renamed into place. A cached model that
// has vanished or cannot be worn counts as missing: both avatar keys are cleared, the shipped
// model is installed, and the game scene reloads (from the main menu). Every failure hides the
// loading panel and tells the player, on the menu's notice line, that the avatar could not be
// loaded.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "game/avatars/snap_kit.h"

namespace sb::game {

class BitmojiLoader final : public ComponentOf<BitmojiLoader> {
 public:
  ObjRef Bitmoji;                // the avatar holder; its first child is the current model
  Ref<SnapKitHandler> Snapkit;
  ObjRef DebugText;              // the status line (traced)
  ObjRef bitmojiLoadingText;     // the line on the director's loading panel
  int replacement = 0;
  ObjRef replacementText;
  ObjRef noticeGO;               // the player's notice (its first text child says what went wrong)
  float noticeSeconds = 6.0f;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnButtonTap_Login();
  void OnButtonTap_LoginThroughIncentive();
  // Installs the model file in the holder. The flags are kept for the callers' sake; both false.
  // False (the holder keeps what it had) when the file cannot be worn.
  bool ReplaceBitmoji(const std::string& path, bool relativePath = false, bool facialAnimation = false);
  // Downloads `url` into the cache file `fileName` (one of the two names), with `accessToken` as
  // the bearer when not empty; *result gets the outcome (its path is the cached file).
  Task DownloadBitmoji(std::string url, std::string fileName, std::string accessToken, HttpResult* result);
  void FetchAuthenticatedBitmoji();
  void RestartSceneAfter(float seconds);

  bool AuthenticatedDownloadRunning() const { return authBusy_.value; }
  const std::string& Status() const { return status_; }

 private:
  Task StartCr();
  Task FetchAuthenticatedCr();
  Task RestartSceneCr(float seconds);
  Task NoticeCr(int serial);
  void SetDebug(const std::string& text);
  void SetLoadingText(const std::string& text);
  void ShowLoadingPanel(bool on);
  void Notice(const std::string& text);
  bool InstallFallback();
  bool MenuUp() const;
  void LoadGameScene();

  Transient<bool> authBusy_;
  Transient<int> fetchedSub_, failSub_;
  Transient<int> noticeSerial_;
  std::string status_;
};

}  // namespace sb::game
