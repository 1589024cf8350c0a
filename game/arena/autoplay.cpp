#include "game/arena/autoplay.h"

#include <cmath>
#include <algorithm>
#include <map>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/built_in_player.h"
#include "game/arena/arena_props.h"
#include "game/arena/ground_bomb.h"
#include "game/arena/level_manager.h"
#include "game/arena/player_controller.h"
#include "game/shell/game_manager.h"

namespace sb::game::arena {

namespace {

struct State {
  Engine* engine = nullptr;
  int hook = 0;
  AutoplayConfig config;
  double nextLook = 0;
  std::map<std::string, double> seenSince;  // button name -> real time it was first seen shown
  std::map<std::string, int> advertPresses;  // advert button name -> presses this match
  Ref<GameManager> pressesOf;                // the director of the match the presses count for
  bool holding = false;
  SteerChoice last;
  int sinceDecision = 0;
  // The fountains and hazards of the arena last looked at (they never move).
  Ref<LevelManager> fountainsOf;
  std::vector<Vec2> fountains;
  std::vector<Vec2> hazards;  // spike blocks and punching machines' reach
  std::vector<Vec2> cones;    // bouncy cones
};

State& S() {
  static State s;
  return s;
}

Vec2 Flat(Vec3 v) { return {v.x, v.z}; }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The glow a fighter shows while its mega punch is armed.
bool ShowsMegaPunch(const PlayerController& pc) {
  return pc.megaPunchParticles && pc.megaPunchParticles->ActiveInHierarchy();
}

// True when an object named `name` is shown (active in the hierarchy) under `o`.
bool ShownUnder(const Object* o, std::string_view name) {
  if (!o->ActiveSelf()) return false;
  if (o->Name() == name) return true;
  for (const Object* c : o->Children())
    if (ShownUnder(c, name)) return true;
  return false;
}

bool Shown(const Engine& e, std::string_view name) {
  for (const Object* r : e.Roots())
    if (ShownUnder(r, name)) return true;
  return false;
}

// Presses the first shown button of the list that has been visible long enough.
void PressThrough(Engine& e, State& s) {
  double now = e.GetTime().unscaledTime;
  if (now < s.nextLook) return;
  // In the middle of a round the panels stay put: a glance a second is enough.
  GameManager* gm = GameManager::Instance();
  auto* lm = gm ? dynamic_cast<LevelManager*>(gm->GetCurrentLevelManager()) : nullptr;
  bool playing = gm && gm->gameStarted && lm && !lm->completed && !lm->playerLost;
  s.nextLook = now + (playing ? 1.0f : s.config.lookEvery);
  // A full-screen advert covers every button: a person waits for it to end.
  if (Object* root = e.FindByName("AdvertCard"))
    if (Object* card = root->Find("Card"); card && card->ActiveInHierarchy()) {
      s.seenSince.clear();  // nothing under it is seen
      return;
    }
  if (s.pressesOf.Get() != gm) {
    s.pressesOf = Ref<GameManager>(gm);
    s.advertPresses.clear();
  }
  for (const std::string& name : s.config.buttons) {
    bool advert = std::find(s.config.advertButtons.begin(), s.config.advertButtons.end(), name) !=
                  s.config.advertButtons.end();
    if (advert && (!gm || !gm->HasRewardedAds() || s.advertPresses[name] >= s.config.advertPressesPerMatch)) continue;
    // The pause starts when the button comes on screen (a hidden one is not seen).
    if (!Shown(e, name)) {
      s.seenSince.erase(name);
      continue;
    }
    auto [it, fresh] = s.seenSince.emplace(name, now);
    if (fresh || now - it->second < s.config.pressDelay) continue;
    std::string reason;
    if (Ui::Tap(e, name, &reason)) {
      s.seenSince.clear();  // the screen changes with a press: look again before the next one
      if (advert) ++s.advertPresses[name];
      return;  // one press a look, like a person
    }
  }
}

void Hook(float) {
  State& s = S();
  if (!s.engine) return;
  Engine& e = *s.engine;
  PressThrough(e, s);
  // A person re-judges the scene a few times a second, not every frame.
  if (++s.sinceDecision >= 3 || !s.last.hold) {
    s.sinceDecision = 0;
    s.last = Autoplay::Decide(e, s.config);
  }
  SteerChoice c = s.last;
  // A person who steers with keys or a controller takes the fighter over while they do.
  if (c.hold && !Input::DeviceStickActive()) {
    Input::SetScriptJoystick(c.stick.x, c.stick.y);
    s.holding = true;
  } else if (s.holding) {
    Input::ReleaseScriptJoystick();
    s.holding = false;
  }
}

}  // namespace

void Autoplay::Install(Engine& engine, AutoplayConfig config) {
  State& s = S();
  if (s.engine && s.engine != &engine) Uninstall();
  s.config = std::move(config);
  if (s.engine == &engine && s.hook) return;
  s.engine = &engine;
  s.hook = engine.AddHook(Phase::Input, Hook);
  fighters::SetBuiltInPlayer(true);
  LogInfo("autoplay", "the built-in player takes the controls");
}

void Autoplay::Uninstall() {
  State& s = S();
  if (s.engine && s.hook && Engine::HasCurrent() && &Engine::Current() == s.engine) s.engine->RemoveHook(s.hook);
  if (s.holding) Input::ReleaseScriptJoystick();
  s = State{};
  fighters::SetBuiltInPlayer(false);
}

bool Autoplay::Installed() { return S().engine != nullptr; }

SteerChoice Autoplay::Decide(Engine& engine, const AutoplayConfig& config) {
  SteerChoice none;
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->gameStarted) return none;
  auto* lm = dynamic_cast<LevelManager*>(gm->GetCurrentLevelManager());
  if (!lm || lm->completed || lm->playerLost || lm->blockMoves) return none;
  PlayerController* me = lm->Player();
  if (!me || !me->GetObject()->ActiveInHierarchy()) return none;
  PhysicsWorld* world = PhysicsWorld::Of(engine);
  Vec3 pos = me->Obj().Position();
  Vec2 here = Flat(pos);
  bool bombed = me->IsBombed();
  // What the player holds: it knows what it picked up.
  bool myMega = me->megaPunch;
  Vec2 fwd = Flat(me->Obj().Forward()).Normalized();
  // Up in the air (a high jump) the eye sees the floor far below: judge the landing, not the
  // ground under the feet.
  float lookDepth = 3.0f + std::max(0.0f, pos.y);

  // The middle of the floor and its size, as the wavepoints show them.
  Vec2 centre;
  int n = 0;
  for (const ObjRef& w : lm->wavepointsList)
    if (w) {
      centre += Flat(w->Position());
      ++n;
    }
  if (n > 0) centre = centre / float(n);
  float extent = 1.0f;
  float ring = 0;
  for (const ObjRef& w : lm->wavepointsList)
    if (w) {
      float r = (Flat(w->Position()) - centre).Length();
      extent = std::max(extent, r);
      ring += r;
    }
  if (n > 0) ring /= float(n);
  Vec2 fromCentre = here - centre;
  float outward = fromCentre.Length() / extent;  // 0 in the middle, about 1 at the outer wavepoints
  // Where "towards the middle" leads: the middle itself, or, when the middle is a hole, the
  // ring of floor around it at the wavepoints' mean distance.
  Vec2 home = centre;
  if (n > 0 && !fighters::FloorBelow(world, Vec3{centre.x, 0, centre.y}) && fromCentre.Length() > 1e-3f)
    home = centre + fromCentre.Normalized() * ring;
  Vec2 fromHome = here - home;

  Vec2 want;
  // Fighters as seen: where they stand, whether a bomb shows and whether a mega punch glows.
  float bestChase = 1e9f;
  Vec2 chase;
  bool haveChase = false;
  for (const ObjRef& b : lm->allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    auto* pc = b->Get<PlayerController>();
    if (!pc) continue;
    Vec2 at = Flat(b->Position());
    Vec2 to = at - here;
    float d = to.Length();
    if (d < 1e-3f) continue;
    bool glowing = ShowsMegaPunch(*pc);
    // Safe with a mega punch of its own, the player spends it on anyone it can reach (it wins
    // every duel against a fighter without one); bombed, it hunts the safe ones as ever.
    bool target = bombed ? !pc->IsBombed() : (myMega && !glowing);
    if (target && d < bestChase) {
      bestChase = d;
      // Come at it from the middle's side, so the punch sends it outwards and the bounce
      // brings the puncher back in.
      Vec2 outwards = (at - centre).Normalized();
      bool insideOfIt = Dot2(here - centre, outwards) < Dot2(at - centre, outwards) - 0.5f;
      Vec2 aim = insideOfIt ? at + outwards * 0.5f : at - outwards * 1.8f;
      chase = aim - here;
      haveChase = true;
    }
    if (glowing && !myMega && d < 8.0f) {
      // A glowing fist wins every duel and throws far: give it a wide berth, bombed or not.
      want -= to.Normalized() * (3.5f / std::max(d * d * 0.2f, 0.3f));
    } else if (target) {
      // the chase below
    } else if (!bombed && pc->IsBombed() && d < 7.0f) {
      want -= to.Normalized() * (2.5f / std::max(d * d * 0.25f, 0.3f));
    } else if (!bombed && d < 3.0f) {
      // Any bump can be a lost duel: while safe, keep a little room from everyone.
      want -= to.Normalized() * (0.6f / std::max(d, 0.5f));
    }
  }
  if (haveChase) want += chase.Normalized() * (bombed ? 1.6f : 1.2f);

  // Ground bombs: keep clear of their blast, and never run into one.
  for (BomberScript* bs : BomberScript::All()) {
    if (bs->GoneOff()) continue;
    Vec2 to = Flat(bs->Obj().Position()) - here;
    float d = to.Length();
    if (d < 1e-3f) continue;
    Vec2 away = to.Normalized() * -1.0f;
    if (d < bs->radius + 1.5f) want += away * (1.5f / std::max(d * 0.5f, 0.3f));
    // Lying across the way ahead: swerve to the side it is not on.
    float ahead = Dot2(to, fwd);
    float side = to.x * fwd.y - to.y * fwd.x;  // > 0: the bomb lies to the right
    if (ahead > 0 && ahead < 4.0f && std::fabs(side) < 1.8f) {
      Vec2 right{fwd.y, -fwd.x};
      want += right * (side > 0 ? -1.0f : 1.0f) * (3.0f * (1.0f - ahead / 4.0f) + 1.0f);
    }
  }

  // Fountains throw a fighter out: they count as a hole in the floor, and near ones push hard.
  State& st = S();
  if (st.fountainsOf.Get() != lm) {
    st.fountainsOf = lm;
    st.fountains.clear();
    for (Object* f : engine.FindAllWithTag("Fountain")) st.fountains.push_back(Flat(f->Position()));
    st.hazards.clear();
    for (Object* h : engine.FindAllWithTag(kHazardTag)) st.hazards.push_back(Flat(h->Position()));
    st.cones.clear();
    for (Object* c : engine.FindAllWithTag(kBouncyConeTag)) st.cones.push_back(Flat(c->Position()));
  }
  const std::vector<Vec2>& fountains = st.fountains;
  for (Vec2 f : fountains) {
    Vec2 to = f - here;
    float d = to.Length();
    if (d < 4.5f && d > 1e-3f) want -= to.Normalized() * (8.0f / std::max(d, 0.4f));
  }
  // Spike blocks and the ground a punching machine's bag sweeps end a fighter: a hole in the
  // floor too, kept at a shorter distance than a fountain's wide throw.
  const std::vector<Vec2>& hazards = st.hazards;
  for (Vec2 h : hazards) {
    Vec2 to = h - here;
    float d = to.Length();
    if (d < 3.0f && d > 1e-3f) want -= to.Normalized() * (4.0f / std::max(d, 0.4f));
  }
  // A bouncy cone throws whoever runs into it far away from it, often into the sea: steer
  // round one lying across the way, and keep a step from it.
  for (Vec2 cone : st.cones) {
    Vec2 to = cone - here;
    float d = to.Length();
    if (d < 1e-3f) continue;
    if (d < 2.0f) want -= to.Normalized() * (1.2f / std::max(d * 0.5f, 0.3f));
    float ahead = Dot2(to, fwd);
    float side = to.x * fwd.y - to.y * fwd.x;  // > 0: the cone lies to the right
    if (ahead > 0 && ahead < 3.5f && std::fabs(side) < 1.6f) {
      Vec2 right{fwd.y, -fwd.x};
      want += right * (side > 0 ? -1.0f : 1.0f) * (2.5f * (1.0f - ahead / 3.5f) + 0.8f);
    }
  }
  auto safeFloor = [&](Vec3 p, float depth) {
    for (Vec2 f : fountains)
      if ((Flat(p) - f).Length() < 1.6f) return false;
    for (Vec2 h : hazards)
      if ((Flat(p) - h).Length() < 1.6f) return false;
    return fighters::FloorBelow(world, p, depth);
  };

  // Power-ups: worth a detour when nothing more pressing is near. A high jump keeps the fighter
  // running for seconds in the air: not one taken near the edge.
  float bestPickup = 8.0f;
  Vec2 pickup;
  for (Object* pu : lm->PowerupsOnTheFloor()) {
    Vec2 to = Flat(pu->Position()) - here;
    float d = to.Length();
    // Each kind of pickup has a look (and a name) of its own.
    bool jump = pu->Name().ends_with(PowerupsName(Powerups::highJump));
    if (jump && ((Flat(pu->Position()) - home).Length() > 0.45f * extent || d < 2.5f)) {
      // Too far out: step round it rather than over it.
      if (d < 2.5f && d > 1e-3f) want -= to.Normalized() * (1.2f / std::max(d, 0.5f));
      continue;
    }
    if (d < bestPickup && d > 1e-3f) {
      bestPickup = d;
      pickup = to;
    }
  }
  if (bestPickup < 8.0f) want += pickup.Normalized() * (bombed && haveChase ? 0.5f : 1.2f);

  // The edge: look down ahead in a fan of directions; where the floor ends, turn away.
  float danger = 0;
  for (int i = 0; i < 8; ++i) {
    float a = float(i) / 8.0f * 2 * kPi;
    Vec2 dir{std::sin(a), std::cos(a)};
    for (float reach : {config.edgeLook * 0.5f, config.edgeLook}) {
      Vec3 probe = pos + Vec3{dir.x, 0, dir.y} * reach;
      if (!safeFloor(probe, lookDepth)) {
        float w = reach < config.edgeLook ? 2.5f : 1.0f;
        // What lies ahead matters most: the fighter is always running.
        float ahead = std::max(0.0f, dir.x * fwd.x + dir.y * fwd.y);
        w *= 1.0f + 2.0f * ahead;
        want -= dir * w;
        danger += w;
      }
    }
  }
  // Towards the middle: gently in the open, firmly near the edge.
  if (n > 0 && fromHome.Length() > 1.0f) {
    float pull = danger > 0 ? 1.5f : 0.25f + 1.6f * std::max(0.0f, outward - 0.45f);
    want -= fromHome.Normalized() * pull;
  }
  if (want.Length() < 1e-3f) want = fwd;  // keep the heading
  Vec2 stick = want.Normalized();
  // An axis held at exactly 0 does not steer: nudge it off zero.
  if (stick.x == 0.0f) stick.x = 0.001f;
  if (stick.y == 0.0f) stick.y = 0.001f;
  return {true, stick};
}

}  // namespace sb::game::arena
