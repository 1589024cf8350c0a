// Animation: controllers of named states, the Animator component that plays them on an object and
// the objects below it, the property setters the UI and render layers register, and helpers that
// make clips in code.
//
// What it promises:
//  - An AnimatorController is built once (AnimatorControllerBuilder) and shared, immutable, by any
//    number of animators: named states with a clip, speed and loop flag; bool, int and trigger
//    parameters; transitions from a state or from any state, on conditions and/or an exit time,
//    with a cross-fade; states that set a parameter when they are entered.
//  - Each frame an animator takes at most one transition: any-state transitions first, then
//    those of the current state, in build order. A transition fires when all its conditions hold
//    and its exit time (if any) is reached; it uses up the triggers it tested. Triggers no
//    transition takes stay set. A transition may interrupt a cross-fade (it then fades from the
//    pose as shown). Play() cuts to a state at once; entering a state writes its entry parameters.
//  - Curves bind by path below the animator's object. A path that does not resolve step by step
//    is looked up by its last name anywhere below, so a bare bone name ("Hips") finds the bone in
//    every avatar that has one; a name that is only the animator's own object's name binds to it.
//    Binding is lazy; it is redone after Rebind(), when a bound object dies, and (while some
//    curve is unbound) when the number of objects below changes. Rest poses survive rebinding.
//  - Cross-fades blend position and scale linearly and rotation by normalised lerp; curve keys
//    interpolate rotation by slerp. Active is always stepped. Transform channels that only one side
//    of a fade animates blend towards the rest pose they had when first bound; a hard cut resets
//    them to it (the "write defaults" rule, so a clip that leaves a bone alone returns it to rest).
//  - Colour, alpha and fill reach the object through setters that higher layers register in
//    AnimProperties (only when the animated value changes); this layer knows nothing of the UI
//    or the renderer. Transforms and Active are written whenever they differ from the object's.
//  - Animation events fire when playback passes their time (each pass of a looping clip; at most
//    once per event per frame), after the frame's pose is written, to every enabled component
//    on the animator's object that implements AnimEventReceiver. Events of the state being faded
//    out still fire.
//  - Updates: one AnimationSystem per engine, alive while any animator is enabled, runs every
//    enabled animator once a frame in Phase::Animation (after tweens, before late updates), in the
//    order they were enabled. Scaled animators use the frame's game time, unscaled ones real time.
//  - An animator that is switched off and on again (component or object) starts over from the
//    default state with default parameters, as a panel shown again replays its opening; set
//    keepStateOnDisable to resume instead.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/core.h"

namespace sb {

// ---- controllers ----------------------------------------------------------------------------

enum class AnimParamType { Bool, Int, Trigger };

// True: bool is true or trigger is set. False: bool is false. The rest compare an int parameter.
enum class AnimCondition { True, False, Equals, NotEquals, Greater, Less };

class AnimatorController;
using ControllerPtr = std::shared_ptr<const AnimatorController>;

class AnimatorController {
 public:
  static constexpr int kAnyState = -1;

  struct Param {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    int defaultValue = 0;  // bools and triggers: 0 or 1
  };
  struct EntrySet {  // a parameter written when a state is entered
    int param = -1;
    int value = 0;
  };
  struct State {
    std::string name;
    ClipPtr clip;  // may be null: the state holds the pose
    float length = 0;  // the clip's length, or its last key or event when it gives none
    float speed = 1;
    bool loop = false;
    std::vector<EntrySet> onEntry;
  };
  struct Condition {
    int param = -1;
    AnimCondition mode = AnimCondition::True;
    int value = 0;
  };
  struct Transition {
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;                 // normalised time of the state being left
    float duration = 0;                 // cross-fade seconds (0: a cut)
    float offset = 0;                   // normalised start time in the new state
    bool canTransitionToSelf = false;   // any-state transitions only
  };

  const std::string& Name() const { return name_; }
  size_t StateCount() const { return states_.size(); }
  const State& StateAt(size_t i) const { return states_[i]; }
  int FindState(std::string_view name) const;
  int DefaultState() const { return defaultState_; }
  const std::vector<Param>& Params() const { return params_; }
  int FindParam(std::string_view name) const;
  const std::vector<Transition>& Transitions() const { return transitions_; }
  // Indices into Transitions(): those from any state, and those leaving state `s`, in build order.
  const std::vector<int>& AnyStateTransitions() const { return anyState_; }
  const std::vector<int>& TransitionsFrom(int s) const { return fromState_[size_t(s)]; }

  // Logs a warning about a missing parameter or state once per controller and name.
  void WarnMissing(std::string_view kind, std::string_view name) const;

 private:
  friend class AnimatorControllerBuilder;
  std::string name_;
  std::vector<State> states_;
  std::vector<Param> params_;
  std::vector<Transition> transitions_;
  std::vector<int> anyState_;
  std::vector<std::vector<int>> fromState_;
  int defaultState_ = -1;
  mutable std::vector<std::string> warned_;
};

// Builds a controller. States and parameters may be named in any order; Build() resolves the
// names, warns about unknown ones (dropping what refers to them) and returns the shared controller.
//
//   AnimatorControllerBuilder b("Fighter");
//   b.Bool("Run").Bool("Attack").Trigger("Pop");
//   b.State("Idle", idle);
//   b.State("Run", run).SetsBool("Run", true);
//   b.Transition("Idle", "Run").WhenBool("Run", true).Fade(0.15f);
//   b.AnyTransition("Attack").WhenTrigger("Punch").Fade(0.1f);
//   b.Transition("Attack", "Run").ExitTime(0.95f).Fade(0.1f);
//   ControllerPtr c = b.Build();
class AnimatorControllerBuilder {
 public:
  explicit AnimatorControllerBuilder(std::string name = "");

  class StateSpec {
   public:
    StateSpec& Speed(float s);
    // Defaults to the clip's own loop flag.
    StateSpec& Loop(bool on);
    StateSpec& SetsBool(std::string param, bool value);
    StateSpec& SetsInt(std::string param, int value);
    StateSpec& SetsTrigger(std::string param);

   private:
    friend class AnimatorControllerBuilder;
    StateSpec(AnimatorControllerBuilder* b, size_t i) : b_(b), i_(i) {}
    AnimatorControllerBuilder* b_;
    size_t i_;
  };

  class TransitionSpec {
   public:
    TransitionSpec& WhenTrigger(std::string param);
    TransitionSpec& WhenBool(std::string param, bool value);
    TransitionSpec& WhenInt(std::string param, AnimCondition mode, int value);
    TransitionSpec& IntEquals(std::string param, int v) { return WhenInt(std::move(param), AnimCondition::Equals, v); }
    TransitionSpec& IntGreater(std::string param, int v) { return WhenInt(std::move(param), AnimCondition::Greater, v); }
    TransitionSpec& IntLess(std::string param, int v) { return WhenInt(std::move(param), AnimCondition::Less, v); }
    // Waits until the state being left reaches this normalised time (looping states: each pass).
    TransitionSpec& ExitTime(float normalized);
    TransitionSpec& Fade(float seconds);
    TransitionSpec& Offset(float normalized);
    TransitionSpec& ToSelf(bool on = true);

   private:
    friend class AnimatorControllerBuilder;
    TransitionSpec(AnimatorControllerBuilder* b, size_t i) : b_(b), i_(i) {}
    AnimatorControllerBuilder* b_;
    size_t i_;
  };

  AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
  AnimatorControllerBuilder& Int(std::string name, int defaultValue = 0);
  AnimatorControllerBuilder& Trigger(std::string name);
  StateSpec State(std::string name, ClipPtr clip = nullptr);
  // One state per clip, named as the clip (an imported model's clips, for instance).
  AnimatorControllerBuilder& StatesFromClips(const std::vector<ClipPtr>& clips);
  TransitionSpec Transition(std::string from, std::string to);
  TransitionSpec AnyTransition(std::string to);
  // Defaults to the first state added.
  AnimatorControllerBuilder& DefaultState(std::string name);
  ControllerPtr Build() const;

 private:
  struct StateRec {
    std::string name;
    ClipPtr clip;
    float speed = 1;
    int loop = -1;  // -1: from the clip
    std::vector<std::pair<std::string, int>> onEntry;
  };
  struct CondRec {
    std::string param;
    AnimCondition mode;
    int value;
    bool trigger;  // written as WhenTrigger
  };
  struct TransRec {
    std::string from;  // empty: any state
    std::string to;
    bool any = false;
    std::vector<CondRec> conds;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    float offset = 0;
    bool toSelf = false;
  };
  std::string name_;
  std::vector<AnimatorController::Param> params_;
  std::vector<StateRec> states_;
  std::vector<TransRec> transitions_;
  std::string default_;
};

// A controller of one-shot property animations for panels: a default state "Idle" with no clip,
// and for each (trigger, clip) an any-state transition on that trigger to a state of the same name.
// The state holds the clip's last frame when it ends (a slide-out stays out); firing the trigger
// again restarts it.
ControllerPtr MakeOneShotController(std::string name,
                                    std::vector<std::pair<std::string, ClipPtr>> shots);

// ---- events -----------------------------------------------------------------------------------

// Components on an animated object implement this to receive its animation events:
//
//   class FunctionalScript : public ComponentOf<FunctionalScript>, public AnimEventReceiver {
//     void OnAnimEvent(const AnimEvent& e) override { if (e.function == "Vibrate") ...(e.intArg); }
//   };
//
// A receiver may Play, swap, switch off or destroy the animator; the events still pending from
// that frame are then dropped.
class AnimEventReceiver {
 public:
  virtual ~AnimEventReceiver() = default;
  virtual void OnAnimEvent(const AnimEvent& e) = 0;
};

// ---- the animator -----------------------------------------------------------------------------

class AnimationSystem;

class Animator : public ComponentOf<Animator> {
 public:
  Animator();
  explicit Animator(ControllerPtr controller);
  Animator(const Animator& o);
  ~Animator() override;

  // Swaps the controller: parameters take the new defaults and the new default state starts.
  // Bound objects are kept. Setting the controller already in use does nothing.
  void SetController(ControllerPtr controller);
  const ControllerPtr& Controller() const { return controller_; }

  // Starts a state from its beginning (or a normalised time), cutting any fade. Unknown names
  // are logged and ignored.
  void Play(std::string_view state, float normalizedTime = 0);
  // Fades into a state over `seconds` (a cut when 0).
  void CrossFade(std::string_view state, float seconds, float normalizedTime = 0);

  // Parameters. Unknown names are logged once per controller and ignored (reads give false/0).
  // Bool and trigger are interchangeable for setting: SetBool on a trigger sets or resets it.
  void SetBool(std::string_view name, bool value);
  void SetInt(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;   // also reads a trigger's state
  int GetInt(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Name of the state playing (the one faded into during a cross-fade); "" without a controller.
  const std::string& CurrentState() const;
  bool IsInState(std::string_view name) const { return CurrentState() == name; }
  bool HasState(std::string_view name) const { return controller_ && controller_->FindState(name) >= 0; }
  // Seconds and normalised time (passes of the clip) since the current state was entered.
  float StateTime() const { return float(cur_.time); }
  float NormalizedTime() const;
  bool IsInTransition() const { return fading_; }
  // Weight of the current state in the pose (1 outside a fade).
  float TransitionWeight() const;

  // Forgets all bindings; they are made again at the next update (rest poses of objects that
  // stay bound are kept).
  void Rebind();
  // Bindings made so far (diagnostics and tests).
  int BindCount() const;
  // Objects that curves are bound to right now.
  size_t BoundObjectCount() const;

  // Advances by `dt` seconds of the chosen clock (times speed) and writes the pose. The
  // animation system calls this once a frame; tools and tests may call it directly.
  void Tick(float dt);

  float speed = 1;                  // playback rate of every state (below 0 counts as 0)
  bool unscaled = false;            // use real time (panels on a paused screen)
  bool keepStateOnDisable = false;  // resume rather than restart when switched on again

  void OnEnable() override;
  void OnDisable() override;

  struct Binding;  // per-animator bound objects and channels (binding.h)

 private:
  friend class AnimationSystem;
  struct Layer {
    int state = -1;
    double time = 0;
    double prevTime = 0;
    bool fresh = true;  // entered and not yet advanced: events at its start time still fire
  };
  struct PendingEvent {
    ClipPtr clip;
    const AnimEvent* event;
    double at;  // playback time passed, for ordering across a wrap
  };
  int ParamIndex(std::string_view name) const;
  void ResetToDefault();
  void Enter(int state, float normalizedTime, float fade);
  void Advance(Layer& l, double step, std::vector<PendingEvent>& events);
  bool ExitReached(const Layer& l, float exitTime) const;
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  bool TryTransitions();
  void Evaluate(float weight);
  Binding& Bound();
  void DoRebind();
  void DeliverEvents(std::vector<PendingEvent>& events);

  ControllerPtr controller_;
  std::vector<int> params_;
  Layer cur_, src_;
  bool fading_ = false;
  bool srcSnapshot_ = false;  // fading out of a frozen pose (a fade interrupted)
  float fadeDuration_ = 0;
  float fadeElapsed_ = 0;
  bool cutPending_ = true;
  bool everEnabled_ = false;
  uint32_t playGen_ = 0;  // bumped whenever playback is redirected
  Transient<std::unique_ptr<Binding>> binding_;
  Transient<AnimationSystem*> system_;  // the system that ticks it while enabled
  Transient<bool> rebindPending_;
  Transient<int> bindCount_;
};

// ---- the per-engine update --------------------------------------------------------------------

class AnimationSystem {
 public:
  // The system of `engine`, or null while no animator is enabled there.
  static AnimationSystem* Of(const Engine& engine);
  size_t AnimatorCount() const { return live_; }

 private:
  friend class Animator;
  static void Register(Animator* a);
  static void Unregister(Animator* a);
  void Tick();
  void Retire();  // the last animator went: the hook and the system go
  Engine* engine_ = nullptr;
  int hook_ = 0;
  std::vector<Animator*> list_;
  size_t live_ = 0;
  bool ticking_ = false;
  bool compact_ = false;
};

// ---- property setters registered by higher layers ---------------------------------------------

// The UI and render layers register how colour, alpha and fill reach an object (its image, text
// or renderer). A setter returns false when the object has nothing to take the value; the
// animator then warns once for that channel.
class AnimProperties {
 public:
  using ColorSetter = std::function<bool(Object*, Color)>;
  using FloatSetter = std::function<bool(Object*, float)>;
  // Setters of one engine: they reach that engine's objects and go with the engine.
  static void SetColorHandler(Engine& engine, ColorSetter fn);
  static void SetAlphaHandler(Engine& engine, FloatSetter fn);
  static void SetFillHandler(Engine& engine, FloatSetter fn);
  static bool ApplyColor(Object* obj, Color c);
  static bool ApplyAlpha(Object* obj, float a);
  static bool ApplyFill(Object* obj, float f);
};

// ---- clips made in code -----------------------------------------------------------------------

// Builds a clip key by key. Keys of one path and property gather into one curve and are sorted by
// time at Build(). Curves only interpolate linearly, so the *Eased forms bake an easing into
// `samples` linear segments. The length defaults to the last key or event time.
class ClipBuilder {
 public:
  explicit ClipBuilder(std::string name);
  ClipBuilder& Length(float seconds);
  ClipBuilder& Loop(bool on = true);

  ClipBuilder& Position(const std::string& path, std::initializer_list<std::pair<float, Vec3>> keys);
  ClipBuilder& Rotation(const std::string& path, std::initializer_list<std::pair<float, Quat>> keys);
  ClipBuilder& Scale(const std::string& path, std::initializer_list<std::pair<float, Vec3>> keys);
  ClipBuilder& Active(const std::string& path, std::initializer_list<std::pair<float, bool>> keys);
  ClipBuilder& ColorKeys(const std::string& path, std::initializer_list<std::pair<float, Color>> keys);
  ClipBuilder& Alpha(const std::string& path, std::initializer_list<std::pair<float, float>> keys);
  ClipBuilder& Fill(const std::string& path, std::initializer_list<std::pair<float, float>> keys);
  ClipBuilder& Key(const std::string& path, CurveProperty prop, float t, Vec4 v,
                   CurveInterp interp = CurveInterp::Linear);

  ClipBuilder& PositionEased(const std::string& path, Vec3 from, Vec3 to, float t0, float t1,
                             Ease ease, int samples = 8);
  ClipBuilder& ScaleEased(const std::string& path, Vec3 from, Vec3 to, float t0, float t1,
                          Ease ease, int samples = 8);
  ClipBuilder& RotationEased(const std::string& path, Quat from, Quat to, float t0, float t1,
                             Ease ease, int samples = 8);
  ClipBuilder& ColorEased(const std::string& path, Color from, Color to, float t0, float t1,
                          Ease ease, int samples = 8);
  ClipBuilder& AlphaEased(const std::string& path, float from, float to, float t0, float t1,
                          Ease ease, int samples = 8);
  ClipBuilder& FillEased(const std::string& path, float from, float to, float t0, float t1,
                         Ease ease, int samples = 8);

  ClipBuilder& Event(float t, std::string function, int intArg = 0);
  ClipBuilder& Event(float t, std::string function, std::string stringArg);

  ClipPtr Build();

 private:
  Curve& CurveFor(const std::string& path, CurveProperty prop, CurveInterp interp);
  ClipBuilder& Eased(const std::string& path, CurveProperty prop, Vec4 from, Vec4 to, float t0,
                     float t1, Ease ease, int samples);
  Clip clip_;
  bool lengthSet_ = false;
};

// Ready-made panel clips. `path` is the animated object below the animator ("" for its own).
namespace Clips {
// Scale punch: rest -> rest*peak -> rest, quick out and a soft settle.
ClipPtr Pop(float duration = 0.35f, float peak = 1.25f, const std::string& path = "",
            Vec3 rest = Vec3::One());
// Endless gentle breathing of the scale between rest and rest*(1+amount).
ClipPtr Pulse(float period = 0.8f, float amount = 0.08f, const std::string& path = "",
              Vec3 rest = Vec3::One());
ClipPtr FadeIn(float duration = 0.25f, const std::string& path = "");
ClipPtr FadeOut(float duration = 0.25f, const std::string& path = "");
// Local position from `from` to `to`, eased out.
ClipPtr SlideIn(Vec3 from, Vec3 to, float duration = 0.35f, const std::string& path = "",
                Ease ease = Ease::OutCubic);
ClipPtr FillTo(float from, float to, float duration, const std::string& path = "");
// Shows the object at t = 0 and hides it at `at`.
ClipPtr ShowFor(float at, const std::string& path = "");
// A counter: the event `function` with int argument from, from-1 (or +1) ... to, one every
// `every` seconds starting at 0, then `atEnd` (if named) one step after the last number.
ClipPtr Countdown(const std::string& function, int from, int to, float every,
                  const std::string& atEnd = "");
}  // namespace Clips

}  // namespace sb
