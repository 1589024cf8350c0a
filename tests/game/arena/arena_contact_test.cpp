// Fighters meeting: the exchange modes as contacts play them out, the lock, the punch and the
// throw-backs, eliminations and their credit, the ground bomb's blast, the camera, growth and
// the name tags. Contacts are injected; the fighters stand still (moves blocked) where placed.
#include <tuple>

#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/shell/profile.h"
#include "tests/game/arena/arena_fixture.h"

namespace sb::game::test {
namespace {

// Injects contacts and trigger hits into a started round and checks what they do to the fighters'
// statuses, velocities, locks, lists and panels. A test calls SetUpRound first, then poses the
// fighters it needs with Place, reports the contact, and reads the result straight from the
// controllers. Sounds and vibrations are counted in the trace after one more Frame, because they
// are played on the step after they are asked for. Velocities are read before that Frame, while
// they still hold exactly what the contact set.
class ContactTest : public ArenaTest {
 protected:
  // The mode is set after StartRound, so it is in place before the first injected contact.
  // blockMoves keeps the fighters where the test puts them; without it they would walk off and
  // make contacts of their own.
  void SetUpRound(Exchanges mode, bool playerBombed = false) {
    Load(0);
    StartRound(playerBombed);
    lm()->blockMoves = true;
    gm()->exchange = mode;
    // Out of each other's way, so only injected contacts count.
    float x = -6;
    // Seven bots stand two units apart on the line z = 2, from x = -6 to x = 6. The player waits
    // at z = -4, six units from that line.
    for (PlayerController* b : bots()) {
      Place(b, {x, 0, 2}, 0);
      x += 2;
    }
    Place(player(), {0, 0, -4}, 0);
    Frame();
  }
  // The velocity is cleared along with the pose, so that speed left over from an earlier step
  // cannot be mistaken for the result of a contact. A fighter without a body is just moved.
  static void Place(PlayerController* pc, Vec3 at, float yaw) {
    pc->Obj().SetPosition(at);
    pc->Obj().SetEuler({0, yaw, 0});
    if (pc->rb) pc->rb->SetVelocity({});
  }
  // Returns the first match in the order of allBots, or null when no bot has that status, so
  // callers assert on the result before using it.
  PlayerController* BotWith(PlayersState s) {
    for (PlayerController* b : bots())
      if (b->playerState == s) return b;
    return nullptr;
  }
  // Looks the text up afresh on each call. An empty result means that the object or its Text is
  // missing, or that no message is showing.
  std::string StatusText() {
    Object* o = gm()->inGamePanel->FindDeep("StatusText");
    auto* t = o ? o->Get<Text>() : nullptr;
    return t ? t->GetText() : "";
  }
};

TEST_F(ContactTest, BombedPlayerWinningTheDuelPassesTheBombAndBouncesBack) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange, true);
  PlayerController* bot = BotWith(PlayersState::safe);
  ASSERT_NE(bot, nullptr);
  // The player faces the bot squarely from behind it: within 5 degrees, the player wins.
  Place(player(), {0, 0, 0}, 0);
  Place(bot, {0, 0, 1.0f}, 0);
  // Both fighters' handlers run for one Collide, the first argument's first. The order decides
  // which of the two locks itself.
  Collide(player(), bot);
  EXPECT_EQ(StatusText(), "Run Away!");
  EXPECT_EQ(bot->playerState, PlayersState::bombed);
  EXPECT_TRUE(bot->IsBombed());
  EXPECT_EQ(player()->playerState, PlayersState::safe);
  EXPECT_FALSE(player()->IsBombed());
  // The loser flies along the winner's facing, here +z, at the winner's full punchForce. The
  // winner recoils the opposite way at a fixed 5 units a second.
  EXPECT_TRUE(Approx(bot->rb->Velocity(), Vec3{0, 0, player()->punchForce}, 1e-3f));
  EXPECT_TRUE(Approx(player()->rb->Velocity(), Vec3{0, 0, -5}, 1e-3f));
  EXPECT_EQ(bot->lastTouch.Get(), player()->GetObject());
  EXPECT_TRUE(bot->stunned);
  // The same touch again inside 0.35 s counts for nothing.
  Collide(player(), bot);
  // The bot now holds the bomb and the player is safe, so a second exchange would hand the bomb
  // straight back. Unchanged statuses show that the lock held.
  EXPECT_EQ(bot->playerState, PlayersState::bombed);
  EXPECT_EQ(player()->playerState, PlayersState::safe);
  Frame();
  // One hit and one vibration for two Collide calls, each of which reaches two handlers: the
  // effects belong to the exchange, not to the handler.
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Hit\""}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":30"}), 1u);
}

// With the bomb on both sides there is nothing to hand over, so no message appears and both
// statuses stay, yet the loser is still thrown.
TEST_F(ContactTest, TwoBombedFightersTradeAPlainPunch) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange, true);
  PlayerController* bot = BotWith(PlayersState::bombed);
  ASSERT_NE(bot, nullptr);
  Place(player(), {0, 0, 0}, 0);
  Place(bot, {0, 0, 1.0f}, 0);
  Collide(player(), bot);
  EXPECT_EQ(StatusText(), "");
  EXPECT_EQ(bot->playerState, PlayersState::bombed);
  EXPECT_EQ(player()->playerState, PlayersState::bombed);
  EXPECT_GT(bot->rb->Velocity().z, 1.0f) << "still punched";
}

// Neither fighter holds a bomb at the start, so in this mode the loser's bomb comes from losing
// the duel and not from the winner.
TEST_F(ContactTest, AnyoneMakeOtherBombedMakesTheDuelsLoserBombed) {
  SetUpRound(Exchanges::anyoneMakeOtherBombed);
  std::vector<PlayerController*> safe;
  for (PlayerController* b : bots())
    if (b->playerState == PlayersState::safe) safe.push_back(b);
  ASSERT_GE(safe.size(), 2u);
  PlayerController* a = safe[0];
  PlayerController* b = safe[1];
  // a has b on its left: a bot wins when a < d, and a = -90 wins against d >= 0.
  Place(a, {2, 0, 0}, 0);
  Place(b, {1, 0, 0}, 0);
  Collide(a, b);
  EXPECT_EQ(a->playerState, PlayersState::safe);
  EXPECT_EQ(b->playerState, PlayersState::bombed);
  EXPECT_TRUE(b->stunned);
  // The handler of a runs first and locks a. When the handler of b then looks at a, it finds the
  // lock set and returns before it reaches its own, so one touch is resolved once.
  EXPECT_TRUE(a->resetBool) << "the first handler locks itself";
  EXPECT_FALSE(b->resetBool) << "the second stopped at the lock check";
}

TEST_F(ContactTest, OppositesSwapTheStatusesAndShowTheChangeAtThePlayer) {
  SetUpRound(Exchanges::oppositesExchange, true);
  PlayerController* bot = BotWith(PlayersState::safe);
  ASSERT_NE(bot, nullptr);
  Place(player(), {0, 0, 0}, 180);  // facing away: the player punches anyway in this mode
  Place(bot, {0, 0, 1.0f}, 0);
  // Counted right before the contact, so a rise can be put down to the contact and not to objects
  // made while the round was set up.
  size_t before = engine->ObjectCount();
  Collide(player(), bot);
  EXPECT_EQ(player()->playerState, PlayersState::safe);
  EXPECT_EQ(bot->playerState, PlayersState::bombed);
  EXPECT_GT(engine->ObjectCount(), before) << "the status-change effect was placed";
  EXPECT_EQ(bot->lastTouch.Get(), player()->GetObject());
}

TEST_F(ContactTest, ArmedMegaPunchWinsWhateverTheAnglesAndIsSpent) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange, false);
  PlayerController* bot = BotWith(PlayersState::bombed);
  ASSERT_NE(bot, nullptr);
  // The bot stands to the player's right and faces it: without the mega punch the player loses.
  Place(player(), {0, 0, 0}, 270);
  Place(bot, {0, 0, 1.0f}, 180);
  player()->megaPunch = true;
  Collide(player(), bot);
  EXPECT_FALSE(player()->megaPunch);
  EXPECT_EQ(player()->playerState, PlayersState::safe) << "a safe winner takes no bomb";
  EXPECT_EQ(bot->lastTouch.Get(), player()->GetObject());
}

TEST_F(ContactTest, AFighterPunchedFromBehindFliesPastThePuncher) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange, false);
  PlayerController* bot = BotWith(PlayersState::safe);
  ASSERT_NE(bot, nullptr);
  // A mega punch wins whatever the angles: the bot right behind the player is sent off along the
  // player's facing, straight through where the player stands.
  Place(player(), {0, 0, -2}, 0);
  Place(bot, {0, 0, -2.8f}, 0);
  player()->megaPunch = true;
  player()->punchForce *= 3.5f;
  // Read before the contact, so the check below compares with the raised force that the punch
  // used, whatever spending the mega punch does to the field.
  float force = player()->punchForce;
  Collide(player(), bot);
  ASSERT_TRUE(Approx(bot->rb->Velocity(), Vec3{0, 0, force}, 1e-3f));
  // The bot starts at z = -2.8 and must be beyond z = 1 after 0.15 s, a path of 3.8 units that
  // leads through the player at z = -2. If the two bodies blocked each other, the bot would stop
  // short or push the player past z = -1.5.
  RunFor(0.15);
  EXPECT_GT(bot->Obj().Position().z, 1.0f) << "the bot flew on past the player";
  EXPECT_LT(player()->rb->Velocity().z, 1.0f) << "the puncher is not carried off by its own punch";
  EXPECT_LT(player()->Obj().Position().z, -1.5f);
  RunFor(0.2);
  // By now 0.35 s have passed since the contact. Both fighters must be on layer 0 again, or the
  // special treatment of this one punch would carry over into later contacts.
  EXPECT_EQ(player()->GetObject()->Layer(), 0) << "back on its own layer once the punch is over";
  EXPECT_EQ(bot->GetObject()->Layer(), 0);
}

TEST_F(ContactTest, AThrownFighterCannotBePunchedButTheBombStillPasses) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange, true);
  PlayerController* bot = BotWith(PlayersState::safe);
  ASSERT_NE(bot, nullptr);
  Place(player(), {0, 0, 0}, 0);
  Place(bot, {0, 0, 1.0f}, 0);
  // The flag is set by hand in place of a real throw. It takes the punch out of the exchange, so
  // the bot keeps its zero velocity and gets no lastTouch, while the change of status goes ahead.
  bot->dodging = true;
  Collide(player(), bot);
  EXPECT_EQ(bot->playerState, PlayersState::bombed);
  EXPECT_FALSE(bot->lastTouch) << "not punched";
  EXPECT_TRUE(Approx(bot->rb->Velocity(), {}, 1e-3f));
}

// Dispatches to the player alone, since Collide would run the bot's handler too and hide which
// side passed the bomb. The result fixes the order inside the handler: the player hands over the
// bomb first, then checks the other's lock, and sets its own lock last.
TEST_F(ContactTest, ThePlayersPartRunsAgainstALockedBot) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange, true);
  PlayerController* bot = BotWith(PlayersState::safe);
  ASSERT_NE(bot, nullptr);
  Place(player(), {0, 0, 0}, 0);
  Place(bot, {0, 0, 1.0f}, 0);
  bot->resetBool = true;
  Collision c;
  c.other = bot->GetObject();
  Engine::DispatchCollisionEnter(player()->GetObject(), c);
  EXPECT_EQ(bot->playerState, PlayersState::bombed);
  EXPECT_FALSE(player()->resetBool) << "stopped before locking itself";
}

TEST_F(ContactTest, ABotIsEliminatedAndCreditedOnce) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange);
  ASSERT_EQ(lm()->allBots.size(), 7u);
  PlayerController* bot = bots()[0];
  // The credit goes to whoever lastTouch names when the bot reaches the water, so setting it by
  // hand stands for an earlier punch by the player.
  bot->lastTouch = player()->GetObject();
  Vec3 scale = player()->Obj().LocalScale();
  float force = player()->punchForce, speed = player()->moveSpeed;
  Object* water = engine->FindWithTag("OceanBed");
  Object* botObj = bot->GetObject();
  // The reference turns false once the object is destroyed. The raw pointer beside it serves after
  // that just to search the lists for a leftover entry and must not be dereferenced.
  ObjRef botRef = botObj;
  Engine::DispatchTriggerEnter(botObj, water);
  // The second report comes before the Frame in which the bot goes away, so the bot is still there
  // to receive it. A repeated elimination would show as two kills, two growth steps or two sounds.
  Engine::DispatchTriggerEnter(botObj, water);
  Frame();
  EXPECT_FALSE(botRef) << "destroyed";
  EXPECT_EQ(lm()->allBots.size(), 6u);
  EXPECT_FALSE(ListHas(lm()->bombList, botObj) || ListHas(lm()->safeList, botObj));
  auto* hud = gm()->inGamePanel->Get<InGamePanelController>();
  EXPECT_EQ(hud->kills, 1);
  // One kill gives the player one step each of size, punch force and speed, with the step sizes
  // read from the level manager.
  EXPECT_NEAR(player()->Obj().LocalScale().y, scale.y + lm()->sizeFactor, 1e-4);
  EXPECT_NEAR(player()->punchForce, force + lm()->powerFactor, 1e-4);
  EXPECT_NEAR(player()->moveSpeed, speed + lm()->speedFactor, 1e-4);
  EXPECT_EQ(Count({"\"ev\":\"vibrate\"", "\"ms\":25"}), 1u);
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"SizeUp\""}), 1u);
  // Without a last touch nobody is credited.
  PlayerController* other = bots()[0];
  Engine::DispatchTriggerEnter(other->GetObject(), water);
  Frame();
  EXPECT_EQ(hud->kills, 1);
  EXPECT_EQ(lm()->allBots.size(), 5u);
}

TEST_F(ContactTest, GrowthFormsStepScalePowerAndSpeed) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange);
  PlayerController* bot = bots()[0];
  struct Step {
    std::function<void()> grow;
    bool speed;
  };
  float size = lm()->sizeFactor, power = lm()->powerFactor, speedStep = lm()->speedFactor;
  // All four forms add one step of size and of force. Speed rises with no arguments and with
  // (true, false, 0), but not with (true) or (false, false, 0).
  Step steps[] = {{[&] { bot->IncreaseSize(); }, true},
                  {[&] { bot->IncreaseSize(true); }, false},
                  {[&] { bot->IncreaseSize(true, false, 0); }, true},
                  {[&] { bot->IncreaseSize(false, false, 0); }, false}};
  for (Step& s : steps) {
    // The steps add up on the same bot, so the starting values are taken anew for each form.
    Vec3 sc = bot->Obj().LocalScale();
    // A bot's speed is kept in its navigation agent, whereas the player's is moveSpeed, as the
    // elimination test reads it.
    float f = bot->punchForce, v = bot->nav->speed;
    s.grow();
    EXPECT_NEAR(bot->Obj().LocalScale().x, sc.x + size, 1e-4);
    EXPECT_NEAR(bot->punchForce, f + power, 1e-4);
    EXPECT_NEAR(bot->nav->speed, v + (s.speed ? speedStep : 0), 1e-4);
  }
}

// The blast throws each fighter in reach backwards against its own facing, with its own
// punchForce, and not away from the bomb. The player at z = 1 with yaw 0 therefore flies along -z,
// over the bomb itself, and the bot with yaw 90 flies along -x. Distances 1 and 3 are in reach, 8
// is not.
TEST_F(ContactTest, GroundBombGoesOffOnceAndThrowsBackEveryoneInReach) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange);
  std::vector<PlayerController*> field = bots();
  Place(field[0], {3, 0, 0}, 0);
  Place(field[1], {-3, 0, 0}, 90);
  Place(player(), {0, 0, 1}, 0);
  Place(field[2], {8, 0, 0}, 0);  // out of reach
  for (size_t i = 3; i < field.size(); ++i) field[i]->GetObject()->SetActive(false);  // off the wavepoints
  Object* bomb = engine->Clone(lm()->bombGO.Get());
  bomb->SetPosition({0, 0, 0});
  bomb->Get<BomberScript>()->levelManager = lm();
  // Reported before the physics step would find the overlap itself.
  Engine::DispatchTriggerEnter(bomb, player()->GetObject());
  // The bomb still exists at this point, so it has to remember that it went off. A second blast
  // would show as a second sound or a second successor.
  Engine::DispatchTriggerEnter(bomb, field[0]->GetObject());  // a second fighter in the same step
  EXPECT_TRUE(Approx(player()->rb->Velocity(), Vec3{0, 0, -player()->punchForce}, 1e-3f));
  EXPECT_TRUE(Approx(field[0]->rb->Velocity(), Vec3{0, 0, -field[0]->punchForce}, 1e-3f));
  EXPECT_TRUE(Approx(field[1]->rb->Velocity(), Vec3{-field[1]->punchForce, 0, 0}, 1e-3f));
  EXPECT_TRUE(Approx(field[2]->rb->Velocity(), {}, 1e-3f));
  EXPECT_EQ(player()->playerState, PlayersState::safe) << "the blast changes nobody's status";
  Frame();
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Explosion\""}), 1u);
  RunFor(0.6);
  // StartRound brought no ground bomb of its own, so the one found here can only have followed the
  // bomb that went off.
  EXPECT_EQ(engine->FindComponents<BomberScript>().size(), 1u) << "exactly one successor";
}

TEST_F(ContactTest, BlastWithOnlyBotsInReachIsSilent) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange);
  PlayerController* bot = bots()[0];
  Place(bot, {3, 0, 0}, 0);
  Object* bomb = engine->Clone(lm()->bombGO.Get());
  // The bot is one unit from the bomb. The player, left at (0, 0, -4), is about 5.8 units away and
  // out of reach, and the sound depends on the player being caught in the blast.
  bomb->SetPosition({3, 0, 1});
  Engine::DispatchTriggerEnter(bomb, bot->GetObject());
  Frame();
  EXPECT_EQ(Count({"\"ev\":\"sound\"", "\"name\":\"Explosion\""}), 0u);
  EXPECT_LT(bot->rb->Velocity().z, -1.0f);
}

TEST_F(ContactTest, CameraFollowsThenGlidesToTheCloseUpAndStopsOnIt) {
  SetUpRound(Exchanges::onlyBluePunchRedExchange);
  auto* cc = lm()->levelCam->Get<CameraController>();
  ASSERT_NE(cc, nullptr);
  Vec3 offset = cc->offset;
  Place(player(), {1, 0, -3}, 0);
  Frame();
  // The offset points from the camera to the player, hence the subtraction.
  EXPECT_TRUE(Approx(cc->Obj().Position(), player()->Obj().Position() - offset, 1e-3f));
  // Switched off it stays; switched on it snaps back on the next frame.
  cc->SetEnabled(false);
  Vec3 held = cc->Obj().Position();
  Place(player(), {2, 0, -2}, 0);
  Frame();
  EXPECT_TRUE(Approx(cc->Obj().Position(), held, 1e-4f));
  cc->SetEnabled(true);
  Frame();
  EXPECT_TRUE(Approx(cc->Obj().Position(), player()->Obj().Position() - offset, 1e-3f));
  // The glide: the fighter turns to 180, the camera moves at 5 units a second to the point.
  cc->FocusCameraOnPlayer();
  EXPECT_NEAR(player()->Obj().LocalEuler().y, 180.0f, 1e-3);
  // Taken after the fighter has turned, so this is the point the glide really heads for.
  Vec3 goal = player()->camMovePosGO->Position();
  Vec3 from = cc->Obj().Position();
  Frame();
  Frame();
  float moved = Distance(cc->Obj().Position(), from);
  // Two frames at 5 units a second make 10 times kDt. The tolerance leaves room for rounding but
  // not for a jump to the goal.
  EXPECT_NEAR(moved, 2 * 5.0f * float(kDt), 0.02f);
  // The time for the whole distance at 5 units a second, plus 0.2 s of slack. The two frames
  // already run add a little more.
  RunFor(Distance(from, goal) / 5.0f + 0.2);
  EXPECT_TRUE(Approx(cc->Obj().Position(), player()->camMovePosGO->Position(), 1e-4f));
  EXPECT_FALSE(cc->Gliding());
}

TEST_F(ContactTest, NameTagsAndIndicators) {
  // Set before the round is loaded, because the tags take their names during set-up. This text is
  // the name field's prompt and not a name, so the player's tag falls back to "You".
  prefs.SetString("NameField", "Enter Your Name..");
  SetUpRound(Exchanges::onlyBluePunchRedExchange);
  auto* tag = player()->Obj().FindDeep("NameTag")->Get<PlayerNameTextScript>();
  EXPECT_EQ(tag->Name(), "You");
  for (PlayerController* b : bots()) {
    auto* t = b->Obj().FindDeep("NameTag")->Get<PlayerNameTextScript>();
    EXPECT_FALSE(t->Name().empty());
    EXPECT_NE(t->Name(), "You");
  }
  // A bot never wears the player's own name, even when the list holds it.
  prefs.SetString("NameField", "Mango");
  std::vector<std::string> names = {"Mango", "Kiwi"};
  // The name is changed after the tags were built, so the draw has to read the preference when it
  // is called. Twenty draws make luck no explanation: picking evenly from two names would give
  // Kiwi each time about once in a million runs.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(tag->GetRandomNameFromList(names), "Kiwi");
  // The indicator follows the bomb by the end of the frame, in colour and in shape: a bombed
  // ring carries bomb marks, a safe one none.
  auto* ring = player()->indicatorGO->Child(0)->Get<WorldSprite>();
  Object* marks = player()->indicatorGO->Child(1);
  ASSERT_NE(marks, nullptr);
  player()->SetThisBomber(true);
  // The status changes at once but the ring and marks catch up during the frame, so they are read
  // after it.
  Frame();
  EXPECT_EQ(ring->color, gm()->bombedColor);
  EXPECT_TRUE(marks->ActiveInHierarchy());
  player()->SetThisBomber(false);
  Frame();
  EXPECT_EQ(ring->color, gm()->safeColor);
  EXPECT_FALSE(marks->ActiveInHierarchy());
  for (PlayerController* b : bots()) EXPECT_EQ(b->indicatorGO->Child(1)->ActiveSelf(), b->IsBombed());
  // The player's ring, marks and tag draw over every bot's.
  auto order = [](PlayerController* pc) {
    return std::make_tuple(pc->indicatorGO->Child(0)->Get<WorldSprite>()->sortOrder,
                           pc->indicatorGO->Child(1)->Child(0)->Get<WorldSprite>()->sortOrder,
                           pc->Obj().FindDeep("NameTag")->GetInChildren<WorldText>(true)->sortOrder);
  };
  for (PlayerController* b : bots()) {
    auto [r, m, t] = order(b);
    auto [pr, pm, pt] = order(player());
    EXPECT_GT(pr, r);
    EXPECT_GT(pm, m);
    EXPECT_GT(pt, t);
  }
}

}  // namespace
}  // namespace sb::game::test

namespace sb::game::test {
namespace {

// The player starts in its stock avatar and keeps looking into the store until a model is there,
// then moves its animator, bomb and hat over to it. The preferences have to be set before Load and
// the store handed to the director before StartRound, so that the player finds both when it is set
// up.
TEST_F(ArenaTest, AvatarLinkedPlayerWearsTheDownloadedModelOnceTheStoreHoldsOne) {
  if (!Files::Exists(Paths::Assets() + "/Models/Avatars/Avatar3.glb")) GTEST_SKIP() << "avatar models not generated";
  prefs.SetInt("DownloadedBit", 1);
  prefs.SetString("BitString", Files::Join(Paths::Cache(), "authenticatedBitmoji.glb"));
  Load(0);
  Object* store = engine->Create("BitmojiHolder");
  gm()->BitmojiGO = store;
  StartRound(false);
  lm()->blockMoves = true;  // nobody meets the player (and hands it the bomb) meanwhile
  Object* plane = player()->planeGO.Get();
  ASSERT_NE(plane, nullptr);
  RunFor(1.0);
  EXPECT_TRUE(plane->ActiveSelf()) << "still the stock avatar while the store is empty";
  // The loader installs the downloaded model: a copy of a generated avatar with its AnimHolder.
  Object* models = fighters::BuildAvatarHolder(*engine, 4, true);
  Object* model = engine->CloneUnder(models->Get<AvatarHolder>()->Prefab(3), store, true);
  // animGO names the node that becomes the player's animated figure, which is why the animator is
  // later expected on the object called AVATAR.
  model->Add<AnimHolder>()->animGO = model->FindDeep("AVATAR");
  // Leaves a little over 3 s for the player's next look into the store, as the model does not take
  // effect the moment it arrives.
  RunFor(3.1);
  EXPECT_FALSE(plane->ActiveSelf());
  ASSERT_TRUE(player()->anim);
  EXPECT_EQ(player()->anim->Obj().Name(), "AVATAR");
  EXPECT_TRUE(player()->anim->Obj().IsChildOf(player()->avatarsGO.Get()));
  ASSERT_TRUE(player()->bombGO);
  EXPECT_EQ(player()->bombGO->Parent()->Name(), "L_Hand") << "the bomb rides the bomb bone";
  EXPECT_FALSE(player()->IsBombed());
  // Changing the status after the swap shows that the bomb on the new hand is the one the player
  // now switches on and off.
  player()->SetThisBomber(true);
  EXPECT_TRUE(player()->bombGO->ActiveSelf());
  ASSERT_TRUE(player()->hatGO);
  EXPECT_EQ(player()->hatGO->Parent()->Parent()->Name(), "C_Head") << "the hat holder sits on the head bone";
}

}  // namespace
}  // namespace sb::game::test
