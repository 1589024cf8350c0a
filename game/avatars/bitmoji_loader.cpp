#include "game/avatars/bitmoji_loader.h"

#include "engine/anim/anim.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/avatars/bitmoji_api.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/services/tracking_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {
namespace {
constexpr const char* kTag = "avatars";
constexpr int kGameSceneIndex = 1;

// Models are parsed once per distinct file content for the whole run, so a scene reload that
// installs the same cached file again costs a read, not a parse.
ModelCache& Models() {
  static ModelCache cache([](const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes, std::string* err) {
    std::string why;
    auto data = Files::ReadAll(path, maxBytes, &why);
    if (!data) {
      *err = why.empty() ? "cannot read the file" : why;
      return false;
    }
    bytes->assign(data->begin(), data->end());
    return true;
  });
  return cache;
}

void SetTextOn(Object* o, const std::string& text) {
  if (!o) return;
  if (auto* t = o->GetInChildren<Text>(true)) t->SetText(text);
}
}  // namespace

void BitmojiLoader::Start() { Obj().GetEngine().StartTask(this, StartCr(), TaskClock::Real); }

void BitmojiLoader::OnEnable() {
  if (Snapkit) fetchedSub_.value = Snapkit->UserDataFetched().Add([this] { FetchAuthenticatedBitmoji(); });
  failSub_.value = LoginKit::Instance().OnFetchUserDataFailedEvent.Add(
      [this](const std::string&) { Notice("Couldn't get your account details. Please sign in again."); });
}

void BitmojiLoader::OnDisable() {
  if (Snapkit) Snapkit->UserDataFetched().Remove(fetchedSub_.value);
  LoginKit::Instance().OnFetchUserDataFailedEvent.Remove(failSub_.value);
  fetchedSub_.value = failSub_.value = 0;
}

// ---- start-up choice ----

Task BitmojiLoader::StartCr() {
  if (std::string& pending = avatars::AvatarSettings::Get().pendingNotice; !pending.empty()) {
    Notice(pending);
    pending.clear();
  }
  Profile profile;
  if (profile.IsAvatarLinked()) {
    SetDebug("Trying to replace with authentic bitmoji");
    ReplaceBitmoji(*profile.GetBitString());
    co_return;
  }
  // The shipped model first, so the holder is never empty while the placeholder comes.
  InstallFallback();
  avatars::AvatarSettings& settings = avatars::AvatarSettings::Get();
  std::string ghost = avatars::CachePath(avatars::kGhostFile);
  if (settings.placeholderFetched && ReplaceBitmoji(ghost)) {
    SetDebug("Downloaded placeholder (ghost) Bitmoji successfully. Login with Snapchat to see your Bitmoji");
    co_return;
  }
  std::string url = avatars::GhostAvatarUrl();
  if (url.empty()) {
    // No model service for this run: the shipped model is the placeholder.
    SetDebug("Couldn't download NPC Bitmoji, using local fallback");
    LogInfo(kTag, "no model service set; using the shipped avatar");
    co_return;
  }
  HttpResult r;
  std::string file(avatars::kGhostFile);
  Task download = DownloadBitmoji(url, file, std::string(), &r);
  co_await std::move(download);
  std::string error = r.error;
  if (r.ok && !ReplaceBitmoji(r.path)) error = "the downloaded model cannot be worn";
  if (r.ok && error.empty()) {
    settings.placeholderFetched = true;
    SetDebug("Downloaded placeholder (ghost) Bitmoji successfully. Login with Snapchat to see your Bitmoji");
    co_return;
  }
  SetDebug("Couldn't download NPC Bitmoji, using local fallback");
  LogWarn(kTag, "Error downloading NPC Bitmoji \n ", error);
  Notice("Couldn't load the avatar from the avatar service. Using the built-in one.");
}

bool BitmojiLoader::InstallFallback() {
  if (ReplaceBitmoji(avatars::LocalBitmojiPath())) return true;
  LogError(kTag, "the shipped avatar ", avatars::kLocalBitmoji, " cannot be worn");
  return false;
}

// ---- sign-in buttons ----

void BitmojiLoader::OnButtonTap_Login() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->VibrateWithAmountAs(15);
  TrackingManager::Instance().SendEvent(events::SnapLoginPressed, "1");
  if (Snapkit) Snapkit->StartLogin();
}

void BitmojiLoader::OnButtonTap_LoginThroughIncentive() {
  GameManager* gm = GameManager::Instance();
  if (gm) {
    gm->VibrateWithAmountAs(15);
    gm->StartIncentivizedLogin();
  }
  if (Snapkit) Snapkit->StartLogin();
}

// ---- the signed-in model ----

void BitmojiLoader::FetchAuthenticatedBitmoji() {
  if (authBusy_.value) {
    LogInfo(kTag, "your avatar is already being downloaded; this request waits for that one");
    return;
  }
  Obj().GetEngine().StartTask(this, FetchAuthenticatedCr(), TaskClock::Real);
}

Task BitmojiLoader::FetchAuthenticatedCr() {
  authBusy_.value = true;
  SetDebug("Authenticated. Fetching Bitmoji from API...");
  LogInfo(kTag, "Bitmoji Data Fetch completed. Going to download authenticated Bitmoji");
  std::string id = Snapkit ? Snapkit->AvatarId : std::string();
  std::optional<std::string> url = avatars::AuthenticatedAvatarUrl(id);
  HttpResult r;
  if (!url) {
    r.error = avatars::AvatarSettings::Get().modelService.empty() ? "no model service is set"
                                                                  : "the sign-in gave no usable avatar id";
  } else {
    // Arguments go through locals: temporaries inside a co_await expression are not safe with
    // every compiler we build with.
    std::string file(avatars::kAuthenticatedFile);
    std::string token = Snapkit ? Snapkit->AccessToken : std::string();
    Task download = DownloadBitmoji(*url, file, token, &r);
    std::fill(token.begin(), token.end(), '\0');
    co_await std::move(download);
  }
  authBusy_.value = false;
  if (!r.ok) {
    // The profile is left as it was: the keys are written only after a good download.
    LogWarn(kTag, "downloading your avatar failed: ", r.error);
    ShowLoadingPanel(false);
    SetLoadingText("");
    Notice("Couldn't load your avatar (" + r.error + "). Keeping the current one.");
    co_return;
  }
  SetDebug("3D Bitmoji downloaded successfully.");
  Profile profile;
  bool reload = profile.GetDownloadedBit() != 1 || !profile.GetBitString();
  Prefs::Get().WriteTogether([&] {
    profile.SetDownloadedBit(1);
    profile.SetBitString(r.path);
  });
  bool installed = ReplaceBitmoji(r.path);
  if (!installed || !reload) {
    ShowLoadingPanel(false);
    SetLoadingText("");
  }
  if (installed && reload) RestartSceneAfter(2.0f);
}

// ---- download ----

Task BitmojiLoader::DownloadBitmoji(std::string url, std::string fileName, std::string accessToken, HttpResult* result) {
  bool own = fileName == avatars::kAuthenticatedFile;
  if (own) ShowLoadingPanel(true);
  SetLoadingText(own ? "Getting Your Bitmoji.." : "");
  std::string target = avatars::CachePath(fileName);
  // The avatar id is part of the address: it is logged masked, and the token never.
  LogInfo(kTag, "avatar download from ", Http::MaskedUrl(url));
  if (target.empty()) {
    result->error = "not a cache file of the avatar";
    co_return;
  }
  const avatars::AvatarSettings& s = avatars::AvatarSettings::Get();
  HttpRequest req;
  req.url = url;
  req.bearerToken = std::move(accessToken);
  req.targetPath = target;
  req.connectTimeoutMs = s.connectTimeoutMs;
  req.totalTimeoutMs = s.downloadTimeoutMs;
  req.maxBodyBytes = s.maxModelBytes;
  req.check = [](const std::string& file) { return avatars::CheckAvatarFile(file); };
  HttpCall call = Http::Get(std::move(req));
  co_await call.Wait();
  *result = call.Result();
  if (!result->ok) co_return;
  SetLoadingText(own ? "Almost Done.." : "");
  LogInfo(kTag, "Downloaded Bitmoji! \n to ", result->path, " \n from ", Http::MaskedUrl(url));
}

// ---- installing a model ----

bool BitmojiLoader::ReplaceBitmoji(const std::string& path, bool, bool) {
  Profile profile;
  std::optional<std::string> cached = profile.GetBitString();
  bool isCached = cached && *cached == path;
  std::string err;
  ModelPtr model;
  if (Files::Exists(path)) {
    // Far away the fighters wear a low-detail twin: the shipped avatar's own, built beside it; a
    // downloaded avatar's decimated here, once per model (the full one stays for close-ups: the
    // lobby stand, the reward scene).
    std::string low = path == avatars::LocalBitmojiPath() ? avatars::LocalBitmojiLowPath() : std::string();
    model = Models().LoadWithLowDetail(path, low, fighters::kLowDetailTriangles, &err);
    if (model) err = avatars::CheckAvatarModel(*model);
    if (!err.empty()) model = nullptr;
  } else {
    err = "the file is gone";
  }
  if (!model) {
    LogWarn(kTag, "cannot wear ", path, ": ", err);
    if (isCached) {
      // The cached model vanished or cannot be worn: back to not avatar-linked, with the shipped
      // model in the holder, and a fresh game scene (which asks for the placeholder).
      profile.ClearAvatar();
      InstallFallback();
      const char* what = "Your saved avatar could not be loaded. Sign in again to get it back.";
      if (MenuUp()) {
        avatars::AvatarSettings::Get().pendingNotice = what;  // the fresh scene tells the player
        ShowLoadingPanel(true);
        LoadGameScene();
      } else {
        Notice(what);
      }
    }
    return false;
  }
  Engine& e = Obj().GetEngine();
  Object* holder = Bitmoji.Get();
  if (!holder) {
    LogWarn(kTag, "no avatar holder");
    return false;
  }
  Object* inst = InstantiateModel(e, *model, nullptr, &err);
  Object* avatar = inst ? inst->Find("RootNode/AVATAR") : nullptr;
  if (!avatar) {
    LogWarn(kTag, "cannot build ", path, ": ", err.empty() ? "no RootNode/AVATAR node" : err);
    if (inst) e.DestroyImmediate(inst);
    return false;
  }
  for (Object* old : std::vector<Object*>(holder->Children())) e.DestroyImmediate(old);
  ++replacement;
  SetTextOn(replacementText.Get(), "Replacement " + std::to_string(replacement));
  // Every installed model animates with the fighters' controller on its own clips (the models
  // share the stock avatars' skeleton and clip names).
  avatar->Add<Animator>(fighters::FighterController(&fighters::ClipsOf(inst)));
  inst->SetParent(holder, false);
  inst->Add<AnimHolder>()->animGO = avatar;
  // Our renderer draws no shadows onto meshes (fighters get ground blobs), so there is nothing
  // to switch off on the skinned meshes.
  inst->SetLocalPose({}, Quat::Identity(), Vec3::One());
  inst->SetActive(true);
  return true;
}

// ---- reloads, texts, panels ----

void BitmojiLoader::RestartSceneAfter(float seconds) { StartTask(RestartSceneCr(seconds)); }

Task BitmojiLoader::RestartSceneCr(float seconds) {
  co_await Wait{seconds};
  if (!MenuUp()) {
    // In a match the login flags stay set: the next natural reload shows the welcome scene.
    LogInfo(kTag, "your avatar is in; it joins at the next reload");
    ShowLoadingPanel(false);
    co_return;
  }
  Obj().GetEngine().LoadScene(Obj().GetEngine().SceneIndex());
}

// The menus (the main menu and the cards it opens, the welcome scene) are up until tap-to-play.
bool BitmojiLoader::MenuUp() const {
  GameManager* gm = GameManager::Instance();
  return !gm || !gm->tapped;
}

void BitmojiLoader::LoadGameScene() {
  Engine& e = Obj().GetEngine();
  e.LoadScene(e.HasScene(kGameSceneIndex) ? kGameSceneIndex : e.SceneIndex());
}

void BitmojiLoader::SetDebug(const std::string& text) {
  status_ = text;
  SetTextOn(DebugText.Get(), text);
}

void BitmojiLoader::SetLoadingText(const std::string& text) { SetTextOn(bitmojiLoadingText.Get(), text); }

void BitmojiLoader::ShowLoadingPanel(bool on) {
  if (GameManager* gm = GameManager::Instance()) gm->PanelActive(gm->loadingPanel.Get(), on);
}

void BitmojiLoader::Notice(const std::string& text) {
  if (!noticeGO) return;
  SetTextOn(noticeGO.Get(), text);
  noticeGO->SetActive(true);
  Obj().GetEngine().StartTask(this, NoticeCr(++noticeSerial_.value), TaskClock::Real);
}

Task BitmojiLoader::NoticeCr(int serial) {
  co_await WaitReal{noticeSeconds};
  // A newer notice keeps the line up for its own time.
  if (noticeGO && serial == noticeSerial_.value) noticeGO->SetActive(false);
}

}  // namespace sb::game
