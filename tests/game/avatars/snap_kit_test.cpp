// Sign-in: the user-data records read by member name, the handler's flow on the kit's events in
// both record forms, and the desktop kit against the sign-in stand-in of the model service.
#include "engine/core/core.h"
#include "tests/game/avatars/avatar_fixture.h"

namespace sb::game::test {
namespace {

// Follows a sign-in from the reply text to the player's profile. The record readers are checked
// alone first; then the fake kit raises its events at a handler in a loaded scene, which answers a
// login with a query and a reply with an avatar id, a token and a name. The last test drives the
// shared desktop kit through a logged card and a local service. The fake kit has to be the
// installed instance before the scene loads.
TEST(SnapKitRecords, MembersAreReadByNameAndBadOnesStayEmpty) {
  auto q = ReadQueryResult(R"({"displayName":"Alex","bitmoji":{"id":"bm3-1","selfie":"s.png"}})");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->displayName.value_or(""), "Alex");
  EXPECT_EQ(q->bitmoji.id.value_or(""), "bm3-1");
  EXPECT_EQ(q->bitmoji.selfie.value_or(""), "s.png");
  // This form wraps the same members in data.me, so each form has its own reader.
  auto r = ReadResponse(R"({"data":{"me":{"displayName":"Kim","bitmoji":{"id":"bm4-2"}}}})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->data.me.displayName.value_or(""), "Kim");
  EXPECT_EQ(r->data.me.bitmoji.id.value_or(""), "bm4-2");
  EXPECT_FALSE(r->data.me.bitmoji.selfie);

  auto missing = ReadQueryResult(R"({"displayName":"Alex","bitmoji":{}})");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->bitmoji.id);
  // A member of the wrong type costs only itself: the record is still returned, with that member
  // empty.
  auto mistyped = ReadQueryResult(R"({"displayName":42,"bitmoji":{"id":[1,2]}})");
  ASSERT_TRUE(mistyped);
  EXPECT_FALSE(mistyped->displayName);
  EXPECT_FALSE(mistyped->bitmoji.id);
  EXPECT_FALSE(ReadResponse(R"({"displayName":"Alex"})")->data.me.displayName) << "an Android reply read as iOS";
  std::string err;
  // A cut-off object, an array as the root and 40 nested arrays: each must be refused as a whole,
  // with a reason.
  for (std::string bad : {std::string("{\"displayName\": "), std::string("[1,2]"), std::string(40, '[') + std::string(40, ']')}) {
    // Cleared each time, so a message from the input before can't pass for this one's.
    err.clear();
    EXPECT_FALSE(ReadQueryResult(bad, &err)) << bad;
    EXPECT_FALSE(err.empty());
  }
}

// A stand-in kit: the test raises its events.
class FakeKit final : public LoginKit {
 public:
  void Login() override { ++logins; }
  // Kept as a string, since the view may not outlive the call.
  void FetchUserDataWithQuery(std::string_view q) override { queries.emplace_back(q); }
  std::string GetAccessToken() const override { return "tok-123"; }
  avatars::ReplyForm Form() const override { return form; }
  int logins = 0;
  std::vector<std::string> queries;
  avatars::ReplyForm form = avatars::ReplyForm::android;
};

class SnapKitHandlerTest : public AvatarFixture {
 protected:
  void SetUp() override {
    AvatarFixture::SetUp();
    // Installed before Load, so the kit is in place when the scene's handler comes up.
    LoginKit::SetInstance(&kit);
    Load();
    fetched = 0;
    handler()->UserDataFetched().Add([this] { ++fetched; });
  }
  void TearDown() override {
    // The scene goes down first, while the kit is still installed and alive; only then is the
    // instance cleared.
    AvatarFixture::TearDown();
    LoginKit::SetInstance(nullptr);
  }
  FakeKit kit;
  int fetched = 0;
};

TEST_F(SnapKitHandlerTest, ACompletedLoginAsksForTheUserDataAndCounts) {
  handler()->StartLogin();
  EXPECT_EQ(kit.logins, 1);
  kit.OnLoginLinkDidSucceedEvent.Raise();
  ASSERT_EQ(kit.queries.size(), 1u);
  EXPECT_EQ(kit.queries[0], "{me{displayName, bitmoji{id,selfie}}}");
  EXPECT_EQ(handler()->times, 1);
  // Only the completed login counts, so times stays at 1.
  kit.OnLoginLinkDidFailEvent.Raise("refused");
  EXPECT_EQ(handler()->times, 1) << "a failed sign-in is not handled";
}

TEST_F(SnapKitHandlerTest, TheUserDataIsReadInThePlatformsForm) {
  // An empty id or the name "Before" means nothing was taken from the reply. A blank name leaves
  // the old one but the id is still read; the form `other` reads neither, even from a well-formed
  // reply.
  struct Case {
    avatars::ReplyForm form;
    const char* reply;
    const char* id;
    std::optional<std::string> name;
  } cases[] = {
      {avatars::ReplyForm::android, R"({"displayName":"Alex","bitmoji":{"id":"bm2-a","selfie":""}})", "bm2-a", "Alex"},
      {avatars::ReplyForm::ios, R"({"data":{"me":{"displayName":"Kim","bitmoji":{"id":"bm5-b"}}}})", "bm5-b", "Kim"},
      {avatars::ReplyForm::android, R"({"displayName":" ","bitmoji":{"id":"bm6-c"}})", "bm6-c", "Before"},
      {avatars::ReplyForm::other, R"({"displayName":"Zed","bitmoji":{"id":"bm7-d"}})", "", "Before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    TraceCapture trace;
    // Set anew for each case, or the name from the case before would hide a wrong write.
    prefs.SetString(std::string(keys::NameField), "Before");
    handler()->AvatarId.clear();
    kit.form = c.form;
    int before = fetched;
    kit.OnFetchUserDataSucceededEvent.Raise(c.reply);
    EXPECT_EQ(handler()->AvatarId, c.id);
    EXPECT_EQ(handler()->AccessToken, "tok-123");
    EXPECT_EQ(Profile().GetNameField(), c.name);
    // Listeners are told even when nothing could be read, so whoever waits for the fetch goes on.
    EXPECT_EQ(fetched, before + 1);
    EXPECT_NE(trace.Text().find("NewPlayerLoggedIn"), std::string::npos);
    // The access token must not end up in the trace.
    EXPECT_EQ(trace.Text().find("tok-123"), std::string::npos);
  }
}

TEST_F(SnapKitHandlerTest, ADisabledHandlerHearsNothing) {
  handler()->Obj().SetActive(false);
  kit.OnLoginLinkDidSucceedEvent.Raise();
  kit.OnFetchUserDataSucceededEvent.Raise(R"({"displayName":"Alex","bitmoji":{"id":"bm2-a"}})");
  EXPECT_TRUE(kit.queries.empty());
  EXPECT_EQ(fetched, 0);
}

// The desktop kit's card as the test sees it.
struct CardLog final : SignInCardView {
  void OpenCard() override { ops.push_back("open"); }
  void CardBusy(bool b) override { ops.push_back(b ? "busy" : "idle"); }
  void CardFailed(const std::string& why) override { ops.push_back("failed: " + why); }
  void CloseCard() override { ops.push_back("close"); }
  std::vector<std::string> ops;
};

TEST_F(AvatarFixture, TheDesktopKitSignsInThroughTheCardOrSaysWhyNot) {
  if (!HaveModels()) GTEST_SKIP() << "avatar models not generated";
  // The third fault makes the account service fail, so the first real attempt below has a server
  // error to report.
  StartService(Fault::none, Fault::none, Fault::serverError);
  Load();
  CardLog card;
  DesktopLoginKit& kit = TheDesktopLoginKit();
  kit.SetCard(&card);
  int ok = 0, failed = 0;
  int a = kit.OnLoginLinkDidSucceedEvent.Add([&] { ++ok; });
  int b = kit.OnLoginLinkDidFailEvent.Add([&](const std::string&) { ++failed; });
  kit.Login();
  EXPECT_EQ(card.ops, std::vector<std::string>{"open"});
  // Blanks alone are refused before a request goes out, hence no hits on the service. It still
  // counts as a failed login: with the server error below, failed reaches 2.
  kit.SignIn("   ");
  EXPECT_EQ(card.ops.back(), "failed: Enter an account name (up to 32 characters).");
  EXPECT_EQ(service->Hits("token"), 0);
  kit.SignIn("Alex");
  // The request runs across frames, so the result can be read only once the kit is no longer busy.
  ASSERT_TRUE(RunUntil([&] { return !kit.Busy(); }));
  // rfind from position 0 is a starts-with check; the message may go on with details.
  EXPECT_EQ(card.ops.back().rfind("failed: Could not reach the account service", 0), 0u) << card.ops.back();
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(failed, 2);
  EXPECT_TRUE(kit.GetAccessToken().empty());

  service->SetFaults(Fault::none, Fault::none);
  kit.SignIn("Alex");
  ASSERT_TRUE(RunUntil([&] { return !kit.Busy(); }));
  EXPECT_EQ(card.ops.back(), "close");
  EXPECT_EQ(ok, 1);
  EXPECT_GE(kit.GetAccessToken().size(), 16u);
  // The kit outlives this test, while the handlers capture its locals and the card is one, so all
  // three are detached here.
  kit.OnLoginLinkDidSucceedEvent.Remove(a);
  kit.OnLoginLinkDidFailEvent.Remove(b);
  kit.DropCard(&card);
}

}  // namespace
}  // namespace sb::game::test
