// Tasks: timed continuations written as C++20 coroutines and owned by a component.
//
//   Task ContinueCr() {
//     co_await Wait(0.5f);              // 0.5 s of game time (stops while the time scale is 0)
//     co_await WaitReal(1.0f);          // 1 s of real time (moves on a paused screen)
//     co_await WaitUntil([&] { return ready; });
//     co_await NextFrame();
//     co_await FadeCr();                // a nested task runs to its end first
//   }
//   StartTask(ContinueCr());
//
// The first segment runs at once, inside StartTask. Later segments resume in the frame's task
// pass, after all updates. NextFrame, WaitFrames and WaitUntil are checked only on frames where
// game time moves, unless the task was started with TaskClock::Real. A task ends when its owner
// is destroyed or its object deactivated.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace sb {

class Component;
class Engine;
struct TaskRecord;

enum class TaskClock { Game, Real };

class [[nodiscard]] Task {
 public:
  struct promise_type {
    TaskRecord* record = nullptr;
    std::coroutine_handle<> continuation;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  Handle Raw() const { return h_; }
  bool Valid() const { return bool(h_); }

  // Awaiting a task runs it as a nested step of the awaiting task.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{h_}; }

 private:
  Handle h_;
};

// What a suspended task waits for.
enum class WaitKind { None, GameSeconds, RealSeconds, Until, Frames };

struct TaskRecord {
  uint64_t id = 0;
  Component* owner = nullptr;
  Engine* engine = nullptr;
  Task root;
  TaskClock clock = TaskClock::Game;
  std::coroutine_handle<> resumePoint;  // innermost suspended coroutine
  WaitKind kind = WaitKind::None;
  double wakeAt = 0;
  int framesLeft = 0;
  std::function<bool()> until;
  bool running = false;
  bool done = false;
  bool cancelled = false;
};

// Awaitables. Each may be awaited only inside a Task.
struct Wait {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};
struct WaitReal {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(std::coroutine_handle<Task::promise_type> h);
  void await_resume() const noexcept {}
};
struct WaitFrames {
  int frames;
  bool await_ready() const noexcept { return frames <= 0; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() { return WaitFrames{1}; }

// Names one started task. Empty when the start was refused.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(uint64_t id, Engine* e) : id_(id), engine_(e) {}
  bool Running() const;
  explicit operator bool() const { return Running(); }
  uint64_t Id() const { return id_; }
  void Reset() { id_ = 0; engine_ = nullptr; }

 private:
  uint64_t id_ = 0;
  Engine* engine_ = nullptr;
};

class RepeatHandle {
 public:
  RepeatHandle() = default;
  explicit RepeatHandle(uint64_t id) : id_(id) {}
  uint64_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
};

}  // namespace sb
