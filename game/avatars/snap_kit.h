// Sign-in: the sign-in kit seam, its desktop form, the game's sign-in handler and the user-data
// records.
//
// LoginKit is the seam a phone's sign-in SDK would sit behind: Login() opens the sign-in flow and
// returns at once; FetchUserDataWithQuery asks for the user data and returns at once;
// GetAccessToken() hands over the current token; outcomes arrive later as events on the main
// loop. DesktopLoginKit is our own honest desktop form: Login() opens the sign-in card (account
// name), and the kit asks the configured model service's sign-in stand-in for a token and then
// for the user data. The token lives in this process's memory only; it is sent only to the
// configured host, as a bearer through the HTTP library's option, and never logged or traced.
//
// SnapKitHandler is the game side: it subscribes to the kit's events while enabled, asks for the
// user data once a sign-in completes, tells the game director which login it was (incentivised or
// normal), reads the reply in the platform's record form, stores the display name and raises
// OnUserDataFetched.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "game/avatars/bitmoji_api.h"

namespace sb::game {

// A list of callbacks; Add returns the id Remove takes.
template <class... A>
class Signal {
 public:
  int Add(std::function<void(A...)> f) {
    slots_[++next_] = std::move(f);
    return next_;
  }
  void Remove(int id) { slots_.erase(id); }
  void Raise(A... a) {
    auto copy = slots_;  // a slot may remove itself
    for (auto& [id, f] : copy)
      if (slots_.count(id) && f) f(a...);
  }
  size_t Size() const { return slots_.size(); }

 private:
  std::map<int, std::function<void(A...)>> slots_;
  int next_ = 0;
};

// ---- the user-data records ----
struct BitmojiInfo {
  std::optional<std::string> id;
  std::optional<std::string> selfie;
};
struct SnapKitQueryResult {  // the reply on Android
  std::optional<std::string> displayName;
  BitmojiInfo bitmoji;
};
struct SnapKitProfile {
  SnapKitQueryResult me;
};
struct SnapKitResponse {  // the reply on iOS
  SnapKitProfile data;
};
// Members are read by name; a missing or mistyped member stays empty. Nothing when the text is
// not a JSON object at all (*err says why).
std::optional<SnapKitQueryResult> ReadQueryResult(std::string_view json, std::string* err = nullptr);
std::optional<SnapKitResponse> ReadResponse(std::string_view json, std::string* err = nullptr);

// ---- the kit seam ----
class LoginKit {
 public:
  virtual ~LoginKit() = default;
  virtual void Login() = 0;
  virtual void FetchUserDataWithQuery(std::string_view query) = 0;
  virtual std::string GetAccessToken() const = 0;
  // Which record form the user-data reply comes in.
  virtual avatars::ReplyForm Form() const = 0;

  Signal<> OnLoginLinkDidSucceedEvent;
  Signal<const std::string&> OnLoginLinkDidFailEvent;       // why, in plain words
  Signal<const std::string&> OnFetchUserDataSucceededEvent;  // the reply as JSON text
  Signal<const std::string&> OnFetchUserDataFailedEvent;

  // The process's kit (the desktop one unless a test installs another).
  static LoginKit& Instance();
  static void SetInstance(LoginKit* kit);  // null: the desktop kit again
};

// What the desktop kit shows: the sign-in card of the current scene registers itself.
class SignInCardView {
 public:
  virtual ~SignInCardView() = default;
  virtual void OpenCard() = 0;
  virtual void CardBusy(bool busy) = 0;                // a request is under way
  virtual void CardFailed(const std::string& why) = 0;  // stays open for another try
  virtual void CloseCard() = 0;
};

class DesktopLoginKit final : public LoginKit {
 public:
  void Login() override;
  void FetchUserDataWithQuery(std::string_view query) override;
  std::string GetAccessToken() const override { return token_; }
  avatars::ReplyForm Form() const override { return avatars::AvatarSettings::Get().replyForm; }

  // The card's sign-in button: asks the service for a token for `account`.
  void SignIn(std::string_view account);
  // The card was closed without signing in.
  void Cancel();
  void SetCard(SignInCardView* card) { card_ = card; }
  void DropCard(SignInCardView* card) {
    if (card_ == card) card_ = nullptr;
  }
  // Forgets the token (tests; a sign-out).
  void ForgetToken();
  bool Busy() const { return busy_; }

 private:
  SignInCardView* card_ = nullptr;
  std::string token_;
  bool busy_ = false;
};
DesktopLoginKit& TheDesktopLoginKit();

// ---- the game's sign-in handler ----
class SnapKitHandler final : public ComponentOf<SnapKitHandler> {
 public:
  std::string AccessToken;  // in memory only; never logged, traced or stored
  std::string AvatarId;
  int times = 0;            // completed logins
  // Raised after the user data has been taken in (Transient: a clone starts with no listeners).
  Transient<std::shared_ptr<Signal<>>> OnUserDataFetched;

  Signal<>& UserDataFetched();
  void StartLogin();
  void OnLoginCompleted();
  void OnUserDataQuerySucceeded(const std::string& reply);

  void OnEnable() override;
  void OnDisable() override;

 private:
  int loginSub_ = 0, dataSub_ = 0, dataFailSub_ = 0;
};

}  // namespace sb::game
