/*
 * Runs a sign-in from the typed account name to the stored display name. The desktop kit checks
 * the name, fetches a token over HTTP, keeps it and raises the success event; the handler answers
 * that event by asking for the user data, and the reply comes back to it as a second event. The
 * token has to be in place before the first event, since the data request is made inside it. The
 * card is optional throughout, so outcomes also go out as events for listeners.
 */
#include "game/avatars/snap_kit.h"

#include "engine/core/core.h"
#include "game/services/tracking_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game {
namespace {
constexpr const char* kTag = "snapkit";
LoginKit* g_kit = nullptr;

// Reads the same three members wherever the record sits: `me` is the path to the record and is put
// in front of each member's path. With {"data", "me"} and {"bitmoji", "id"} the path has four
// steps, the longest the switch handles; a deeper prefix would need another case.
SnapKitQueryResult ReadMe(const JsonReader& r, std::initializer_list<std::string_view> me) {
  auto at = [&](std::initializer_list<std::string_view> tail) {
    std::vector<std::string_view> path(me);
    path.insert(path.end(), tail);
    // Walks the path one step at a time (JsonReader takes an initializer list).
    switch (path.size()) {
      case 1: return r.String({path[0]});
      case 2: return r.String({path[0], path[1]});
      case 3: return r.String({path[0], path[1], path[2]});
      case 4: return r.String({path[0], path[1], path[2], path[3]});
      default: return std::optional<std::string>{};
    }
  };
  SnapKitQueryResult q;
  q.displayName = at({"displayName"});
  q.bitmoji.id = at({"bitmoji", "id"});
  q.bitmoji.selfie = at({"bitmoji", "selfie"});
  return q;
}

// An account name for the desktop card: 1 to 32 printable characters once trimmed.
std::optional<std::string> CleanAccount(std::string_view typed) {
  // Only spaces are trimmed. A tab at either end stays in the name and is then refused as a
  // control character.
  size_t a = typed.find_first_not_of(' '), b = typed.find_last_not_of(' ');
  if (a == std::string_view::npos) return std::nullopt;
  std::string_view t = typed.substr(a, b - a + 1);
  // The limit counts bytes after trimming, so a UTF-8 name made of two-byte letters reaches it at
  // 16 letters.
  if (t.size() > 32) return std::nullopt;
  // Read as unsigned so that bytes from 0x80 up, which UTF-8 letters use, don't turn negative and
  // get refused as being below 0x20.
  for (unsigned char c : t)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  return std::string(t);
}
}  // namespace

std::optional<SnapKitQueryResult> ReadQueryResult(std::string_view json, std::string* err) {
  auto r = JsonReader::Parse(json, err);
  if (!r) return std::nullopt;
  if (!r->IsObject({})) {
    if (err) *err = "the reply is not a JSON object";
    return std::nullopt;
  }
  return ReadMe(*r, {});
}

// Differs from ReadQueryResult only in where the record sits, under data.me. A JSON object without
// that part still gives a response, with its members empty.
std::optional<SnapKitResponse> ReadResponse(std::string_view json, std::string* err) {
  auto r = JsonReader::Parse(json, err);
  if (!r) return std::nullopt;
  if (!r->IsObject({})) {
    if (err) *err = "the reply is not a JSON object";
    return std::nullopt;
  }
  SnapKitResponse s;
  s.data.me = ReadMe(*r, {"data", "me"});
  return s;
}

// ---- the kit ----

LoginKit& LoginKit::Instance() { return g_kit ? *g_kit : TheDesktopLoginKit(); }
// The pointer is kept without taking ownership: an installed kit must outlive its use here, or be
// replaced by null first.
void LoginKit::SetInstance(LoginKit* kit) { g_kit = kit; }

DesktopLoginKit& TheDesktopLoginKit() {
  static DesktopLoginKit kit;
  return kit;
}

void DesktopLoginKit::Login() {
  if (!card_) {
    LogWarn(kTag, "no sign-in card in this scene");
    OnLoginLinkDidFailEvent.Raise("sign-in is not available here");
    return;
  }
  card_->OpenCard();
}

void DesktopLoginKit::Cancel() {
  if (card_) card_->CloseCard();
}

void DesktopLoginKit::ForgetToken() {
  // Overwritten before clearing, because clear() only resets the length and would leave the
  // characters in the buffer.
  std::fill(token_.begin(), token_.end(), '\0');
  token_.clear();
}

void DesktopLoginKit::SignIn(std::string_view typed) {
  // A second press during a request is dropped without an event; the running request reports for
  // both.
  if (busy_) return;
  // Tells both the card, if there is one, and the event's listeners, so a failure is still heard
  // after the card has gone.
  auto fail = [this](const std::string& why) {
    LogInfo(kTag, "sign-in failed: ", why);
    if (card_) card_->CardFailed(why);
    OnLoginLinkDidFailEvent.Raise(why);
  };
  std::optional<std::string> account = CleanAccount(typed);
  if (!account) return fail("Enter an account name (up to 32 characters).");
  const std::string& base = avatars::AvatarSettings::Get().modelService;
  if (base.empty()) return fail("Sign-in is not available: no account service is set.");
  // Set only after the checks above, whose early returns would otherwise leave the kit busy with
  // no reply coming to clear it.
  busy_ = true;
  if (card_) card_->CardBusy(true);
  HttpRequest req;
  req.url = base + "/snapkit/token?account=" + avatars::UrlEncode(*account);
  req.connectTimeoutMs = avatars::AvatarSettings::Get().connectTimeoutMs;
  req.totalTimeoutMs = 15000;
  req.maxBodyBytes = 64 << 10;
  // `fail` is captured by copy because SignIn may have returned by the time the reply arrives. The
  // card is looked up again through card_, as it may have been dropped or replaced in the
  // meantime.
  Http::Get(std::move(req), [this, fail](const HttpResult& r) {
    busy_ = false;
    // Frees the button before the outcome is known, so a failure below leaves the card ready for
    // another try.
    if (card_) card_->CardBusy(false);
    if (!r.ok) return fail(r.status == 401 || r.status == 403 ? "The account service refused the sign-in."
                                                                : "Could not reach the account service (" + r.error + ").");
    std::string err;
    auto reply = JsonReader::Parse(r.body, &err);
    std::optional<std::string> token = reply ? reply->String({"access_token"}) : std::nullopt;
    // The reply holds the token: it is read here and never logged.
    std::string& body = const_cast<std::string&>(r.body);
    std::fill(body.begin(), body.end(), '\0');
    if (!token || token->empty()) return fail("The account service sent no sign-in token.");
    ForgetToken();
    // Must come before the success event: SnapKitHandler requests the user data from inside it,
    // and that request fails with "not signed in" while token_ is empty.
    token_ = std::move(*token);
    if (card_) card_->CloseCard();
    OnLoginLinkDidSucceedEvent.Raise();
  });
}

void DesktopLoginKit::FetchUserDataWithQuery(std::string_view query) {
  const std::string& base = avatars::AvatarSettings::Get().modelService;
  // This failure is raised before the call returns, unlike one from the request, so listeners must
  // be ready before asking.
  if (base.empty() || token_.empty()) {
    OnFetchUserDataFailedEvent.Raise("not signed in");
    return;
  }
  HttpRequest req;
  req.url = base + "/snapkit/me?query=" + avatars::UrlEncode(query) +
            (Form() == avatars::ReplyForm::ios ? "&form=ios" : "&form=android");
  req.bearerToken = token_;
  req.connectTimeoutMs = avatars::AvatarSettings::Get().connectTimeoutMs;
  req.totalTimeoutMs = 15000;
  req.maxBodyBytes = 64 << 10;
  Http::Get(std::move(req), [this](const HttpResult& r) {
    if (r.ok) OnFetchUserDataSucceededEvent.Raise(r.body);
    else OnFetchUserDataFailedEvent.Raise(r.error);
  });
}

// ---- the handler ----

Signal<>& SnapKitHandler::UserDataFetched() {
  // Made on first use, so callers can subscribe or raise without checking for null.
  if (!OnUserDataFetched.value) OnUserDataFetched.value = std::make_shared<Signal<>>();
  return *OnUserDataFetched.value;
}

void SnapKitHandler::OnEnable() {
  LoginKit& kit = LoginKit::Instance();
  loginSub_ = kit.OnLoginLinkDidSucceedEvent.Add([this] { OnLoginCompleted(); });
  dataSub_ = kit.OnFetchUserDataSucceededEvent.Add([this](const std::string& reply) { OnUserDataQuerySucceeded(reply); });
  dataFailSub_ = kit.OnFetchUserDataFailedEvent.Add([](const std::string& why) { LogInfo(kTag, "user data query failed: ", why); });
}

void SnapKitHandler::OnDisable() {
  // The ids are only valid on the kit that gave them, so the installed kit must not change while
  // the handler is enabled.
  LoginKit& kit = LoginKit::Instance();
  kit.OnLoginLinkDidSucceedEvent.Remove(loginSub_);
  kit.OnFetchUserDataSucceededEvent.Remove(dataSub_);
  kit.OnFetchUserDataFailedEvent.Remove(dataFailSub_);
  // Signal counts its ids from 1, so 0 means not subscribed and removing it does nothing.
  loginSub_ = dataSub_ = dataFailSub_ = 0;
}

void SnapKitHandler::StartLogin() { LoginKit::Instance().Login(); }

void SnapKitHandler::OnLoginCompleted() {
  LoginKit::Instance().FetchUserDataWithQuery(avatars::kUserDataQuery);
  ++times;
  if (GameManager* gm = GameManager::Instance()) {
    if (gm->IsLoginThroughIncentive()) gm->CompleteIncentivizedLogin();
    else gm->NormalLogin();
  }
}

// Takes in the reply in the form the kit names. An id missing from it leaves the earlier AvatarId
// in place, and an unreadable reply still sends the tracking event, with an empty name, and wakes
// the listeners.
void SnapKitHandler::OnUserDataQuerySucceeded(const std::string& reply) {
  LogInfo(kTag, "JSON: ", reply);
  LoginKit& kit = LoginKit::Instance();
  AccessToken = kit.GetAccessToken();
  std::optional<std::string> name;
  std::string err;
  switch (kit.Form()) {
    case avatars::ReplyForm::android:
      if (auto q = ReadQueryResult(reply, &err)) {
        if (q->bitmoji.id) AvatarId = *q->bitmoji.id;
        name = q->displayName;
      }
      break;
    case avatars::ReplyForm::ios:
      if (auto s = ReadResponse(reply, &err)) {
        if (s->data.me.bitmoji.id) AvatarId = *s->data.me.bitmoji.id;
        name = s->data.me.displayName;
      }
      break;
    case avatars::ReplyForm::other: break;
  }
  if (!err.empty()) LogWarn(kTag, "unreadable user data: ", err);
  TrackingManager::Instance().SendEvent(events::NewPlayerLoggedIn, name.value_or(""));
  LogInfo(kTag, "AVATAR ID: ", AvatarId);
  // A missing, empty or single-space name does not overwrite the one saved in the profile.
  if (name && !name->empty() && *name != " ") Profile().SetNameField(*name);
  UserDataFetched().Raise();
}

}  // namespace sb::game
