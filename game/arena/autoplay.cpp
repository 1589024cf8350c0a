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
  // What stands on the arena last looked at (none of it moves): fountains, hazards (spike
  // blocks, a punching machine's reach) and bouncy cones.
  Ref<LevelManager> fixturesOf;
  struct Fixtures {
    std::vector<Vec2> fountains, hazards, cones;
  } fixtures;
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

namespace {

// What the player sees of itself at the moment of a decision.
struct Self {
  Vec3 pos;
  Vec2 here;
  Vec2 fwd;
  bool bombed = false;
  bool mega = false;  // what the player holds: it knows what it picked up
};

// The middle of the floor and its size, as the wavepoints show them.
struct FloorPlan {
  int n = 0;           // wavepoints seen
  Vec2 centre;
  float extent = 1.0f;  // the outer wavepoints' distance from the middle
  float ring = 0;       // their mean distance
  // Where "towards the middle" leads: the middle itself, or, when the middle is a hole, the
  // ring of floor around it at the wavepoints' mean distance.
  Vec2 home;
  float outward = 0;  // 0 in the middle, about 1 at the outer wavepoints
};

FloorPlan ReadFloor(const LevelManager& lm, PhysicsWorld* world, Vec2 here) {
  FloorPlan f;
  for (const ObjRef& w : lm.wavepointsList)
    if (w) {
      f.centre += Flat(w->Position());
      ++f.n;
    }
  if (f.n > 0) f.centre = f.centre / float(f.n);
  for (const ObjRef& w : lm.wavepointsList)
    if (w) {
      float r = (Flat(w->Position()) - f.centre).Length();
      f.extent = std::max(f.extent, r);
      f.ring += r;
    }
  if (f.n > 0) f.ring /= float(f.n);
  Vec2 fromCentre = here - f.centre;
  f.outward = fromCentre.Length() / f.extent;
  f.home = f.centre;
  if (f.n > 0 && !fighters::FloorBelow(world, Vec3{f.centre.x, 0, f.centre.y}) && fromCentre.Length() > 1e-3f)
    f.home = f.centre + fromCentre.Normalized() * f.ring;
  return f;
}

// Fighters as seen: where they stand, whether a bomb shows and whether a mega punch glows. Steers
// away from the dangerous ones and after the best target; true when there is one to chase.
bool WeighFighters(const LevelManager& lm, const Self& me, const FloorPlan& floor, Vec2* want) {
  float bestChase = 1e9f;
  Vec2 chase;
  bool haveChase = false;
  for (const ObjRef& b : lm.allBots) {
    if (!b || !b->ActiveInHierarchy()) continue;
    auto* pc = b->Get<PlayerController>();
    if (!pc) continue;
    Vec2 at = Flat(b->Position());
    Vec2 to = at - me.here;
    float d = to.Length();
    if (d < 1e-3f) continue;
    bool glowing = ShowsMegaPunch(*pc);
    // Safe with a mega punch of its own, the player spends it on anyone it can reach (it wins
    // every duel against a fighter without one); bombed, it hunts the safe ones as ever.
    bool target = me.bombed ? !pc->IsBombed() : (me.mega && !glowing);
    if (target && d < bestChase) {
      bestChase = d;
      // Come at it from the middle's side, so the punch sends it outwards and the bounce
      // brings the puncher back in.
      Vec2 outwards = (at - floor.centre).Normalized();
      bool insideOfIt = Dot2(me.here - floor.centre, outwards) < Dot2(at - floor.centre, outwards) - 0.5f;
      Vec2 aim = insideOfIt ? at + outwards * 0.5f : at - outwards * 1.8f;
      chase = aim - me.here;
      haveChase = true;
    }
    if (glowing && !me.mega && d < 8.0f) {
      // A glowing fist wins every duel and throws far: give it a wide berth, bombed or not.
      *want -= to.Normalized() * (3.5f / std::max(d * d * 0.2f, 0.3f));
    } else if (target) {
      // the chase below
    } else if (!me.bombed && pc->IsBombed() && d < 7.0f) {
      *want -= to.Normalized() * (2.5f / std::max(d * d * 0.25f, 0.3f));
    } else if (!me.bombed && d < 3.0f) {
      // Any bump can be a lost duel: while safe, keep a little room from everyone.
      *want -= to.Normalized() * (0.6f / std::max(d, 0.5f));
    }
  }
  if (haveChase) *want += chase.Normalized() * (me.bombed ? 1.6f : 1.2f);
  return haveChase;
}

// Ground bombs: keep clear of their blast, and never run into one.
void AvoidGroundBombs(const Self& me, Vec2* want) {
  for (BomberScript* bs : BomberScript::All()) {
    if (bs->GoneOff()) continue;
    Vec2 to = Flat(bs->Obj().Position()) - me.here;
    float d = to.Length();
    if (d < 1e-3f) continue;
    Vec2 away = to.Normalized() * -1.0f;
    if (d < bs->radius + 1.5f) *want += away * (1.5f / std::max(d * 0.5f, 0.3f));
    // Lying across the way ahead: swerve to the side it is not on.
    float ahead = Dot2(to, me.fwd);
    float side = to.x * me.fwd.y - to.y * me.fwd.x;  // > 0: the bomb lies to the right
    if (ahead > 0 && ahead < 4.0f && std::fabs(side) < 1.8f) {
      Vec2 right{me.fwd.y, -me.fwd.x};
      *want += right * (side > 0 ? -1.0f : 1.0f) * (3.0f * (1.0f - ahead / 4.0f) + 1.0f);
    }
  }
}

using Fixtures = State::Fixtures;

// The fountains, hazards and cones of the arena, looked up once per arena (they never move).
const Fixtures& FixturesOf(Engine& engine, LevelManager* lm) {
  State& st = S();
  if (st.fixturesOf.Get() != lm) {
    st.fixturesOf = lm;
    st.fixtures = {};
    auto read = [&engine](const char* tag, std::vector<Vec2>& out) {
      for (Object* o : engine.FindAllWithTag(tag)) out.push_back(Flat(o->Position()));
    };
    read("Fountain", st.fixtures.fountains);
    read(kHazardTag, st.fixtures.hazards);
    read(kBouncyConeTag, st.fixtures.cones);
  }
  return st.fixtures;
}

// Fountains throw a fighter out: near ones push hard.
void AvoidFountains(const std::vector<Vec2>& fountains, const Self& me, Vec2* want) {
  for (Vec2 f : fountains) {
    Vec2 to = f - me.here;
    float d = to.Length();
    if (d < 4.5f && d > 1e-3f) *want -= to.Normalized() * (8.0f / std::max(d, 0.4f));
  }
}

// Spike blocks and the ground a punching machine's bag sweeps end a fighter: kept at a shorter
// distance than a fountain's wide throw.
void AvoidHazards(const std::vector<Vec2>& hazards, const Self& me, Vec2* want) {
  for (Vec2 h : hazards) {
    Vec2 to = h - me.here;
    float d = to.Length();
    if (d < 3.0f && d > 1e-3f) *want -= to.Normalized() * (4.0f / std::max(d, 0.4f));
  }
}

// A bouncy cone throws whoever runs into it far away from it: steer round one lying across the
// way, and keep a step from it.
void AvoidCones(const std::vector<Vec2>& cones, const Self& me, Vec2* want) {
  for (Vec2 cone : cones) {
    Vec2 to = cone - me.here;
    float d = to.Length();
    if (d < 1e-3f) continue;
    if (d < 2.0f) *want -= to.Normalized() * (1.2f / std::max(d * 0.5f, 0.3f));
    float ahead = Dot2(to, me.fwd);
    float side = to.x * me.fwd.y - to.y * me.fwd.x;  // > 0: the cone lies to the right
    if (ahead > 0 && ahead < 3.5f && std::fabs(side) < 1.6f) {
      Vec2 right{me.fwd.y, -me.fwd.x};
      *want += right * (side > 0 ? -1.0f : 1.0f) * (2.5f * (1.0f - ahead / 3.5f) + 0.8f);
    }
  }
}

// Power-ups: worth a detour when nothing more pressing is near. A high jump keeps the fighter
// running for seconds in the air: not one taken near the edge.
void SeekPowerups(LevelManager& lm, const Self& me, const FloorPlan& floor, bool chasing, Vec2* want) {
  float bestPickup = 8.0f;
  Vec2 pickup;
  for (Object* pu : lm.PowerupsOnTheFloor()) {
    Vec2 to = Flat(pu->Position()) - me.here;
    float d = to.Length();
    // Each kind of pickup has a look (and a name) of its own.
    bool jump = pu->Name().ends_with(PowerupsName(Powerups::highJump));
    if (jump && ((Flat(pu->Position()) - floor.home).Length() > 0.45f * floor.extent || d < 2.5f)) {
      // Too far out: step round it rather than over it.
      if (d < 2.5f && d > 1e-3f) *want -= to.Normalized() * (1.2f / std::max(d, 0.5f));
      continue;
    }
    if (d < bestPickup && d > 1e-3f) {
      bestPickup = d;
      pickup = to;
    }
  }
  if (bestPickup < 8.0f) *want += pickup.Normalized() * (me.bombed && chasing ? 0.5f : 1.2f);
}

// The edge: look down ahead in a fan of directions; where the floor ends (or a fountain or a
// hazard stands, which counts as a hole), turn away. Returns how much danger was seen.
float AvoidEdges(PhysicsWorld* world, const Fixtures& fixtures, const Self& me, const AutoplayConfig& config,
                 Vec2* want) {
  // Up in the air (a high jump) the eye sees the floor far below: judge the landing, not the
  // ground under the feet.
  float lookDepth = 3.0f + std::max(0.0f, me.pos.y);
  auto safeFloor = [&](Vec3 p, float depth) {
    for (const std::vector<Vec2>* holes : {&fixtures.fountains, &fixtures.hazards})
      for (Vec2 f : *holes)
        if ((Flat(p) - f).Length() < 1.6f) return false;
    return fighters::FloorBelow(world, p, depth);
  };
  float danger = 0;
  for (int i = 0; i < 8; ++i) {
    float a = float(i) / 8.0f * 2 * kPi;
    Vec2 dir{std::sin(a), std::cos(a)};
    for (float reach : {config.edgeLook * 0.5f, config.edgeLook}) {
      Vec3 probe = me.pos + Vec3{dir.x, 0, dir.y} * reach;
      if (!safeFloor(probe, lookDepth)) {
        float w = reach < config.edgeLook ? 2.5f : 1.0f;
        // What lies ahead matters most: the fighter is always running.
        float ahead = std::max(0.0f, dir.x * me.fwd.x + dir.y * me.fwd.y);
        w *= 1.0f + 2.0f * ahead;
        *want -= dir * w;
        danger += w;
      }
    }
  }
  return danger;
}

// Towards the middle: gently in the open, firmly near the edge.
void PullHome(const Self& me, const FloorPlan& floor, float danger, Vec2* want) {
  Vec2 fromHome = me.here - floor.home;
  if (floor.n > 0 && fromHome.Length() > 1.0f) {
    float pull = danger > 0 ? 1.5f : 0.25f + 1.6f * std::max(0.0f, floor.outward - 0.45f);
    *want -= fromHome.Normalized() * pull;
  }
}

// The wanted direction as a held stick; with nothing wanted, the heading is kept.
SteerChoice Steer(Vec2 want, Vec2 fwd) {
  if (want.Length() < 1e-3f) want = fwd;
  Vec2 stick = want.Normalized();
  // An axis held at exactly 0 does not steer: nudge it off zero.
  if (stick.x == 0.0f) stick.x = 0.001f;
  if (stick.y == 0.0f) stick.y = 0.001f;
  return {true, stick};
}

}  // namespace

SteerChoice Autoplay::Decide(Engine& engine, const AutoplayConfig& config) {
  SteerChoice none;
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->gameStarted) return none;
  auto* lm = dynamic_cast<LevelManager*>(gm->GetCurrentLevelManager());
  if (!lm || lm->completed || lm->playerLost || lm->blockMoves) return none;
  PlayerController* pc = lm->Player();
  if (!pc || !pc->GetObject()->ActiveInHierarchy()) return none;

  PhysicsWorld* world = PhysicsWorld::Of(engine);
  Self me{pc->Obj().Position(), Flat(pc->Obj().Position()), Flat(pc->Obj().Forward()).Normalized(), pc->IsBombed(),
          pc->megaPunch};
  FloorPlan floor = ReadFloor(*lm, world, me.here);
  const Fixtures& fixtures = FixturesOf(engine, lm);
  Vec2 want;
  bool chasing = WeighFighters(*lm, me, floor, &want);
  AvoidGroundBombs(me, &want);
  AvoidFountains(fixtures.fountains, me, &want);
  AvoidHazards(fixtures.hazards, me, &want);
  AvoidCones(fixtures.cones, me, &want);
  SeekPowerups(*lm, me, floor, chasing, &want);
  float danger = AvoidEdges(world, fixtures, me, config, &want);
  PullHome(me, floor, danger, &want);
  return Steer(want, me.fwd);
}

}  // namespace sb::game::arena
