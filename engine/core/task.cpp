/*
 * Runs coroutines as tasks owned by components. StartTask makes a record and runs the first
 * segment at once; each wait then stores its condition and resume point in that record, and
 * RunTasks resumes the task when the condition holds. Nested tasks share the root's record, so the
 * scheduler sees one task whatever the depth. Records of ended tasks stay in tasks_ until the
 * sweep at the end of RunTasks, which keeps indexes valid while tasks stop each other.
 */
#include "engine/core/task.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sb {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A nested task hands control straight back to its parent; only the root marks the record done.
  // The no-op handle returns control to ResumeTask.
  if (p.continuation) return p.continuation;
  if (p.record) p.record->done = true;
  return std::noop_coroutine();
}

// Called inside the language's own handler, so the bare throw can recover the exception's type.
// Nothing leaves here, so the coroutine goes on to its final suspend point and the scheduler keeps
// running.
void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("task", "a task ended with an exception: ", e.what());
  } catch (...) {
    LogError("task", "a task ended with an unknown exception");
  }
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Task::~Task() {
  if (h_) h_.destroy();
}

std::coroutine_handle<> Task::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  // With the shared record, a wait inside the child sets resumePoint to the child, so the
  // scheduler resumes the innermost coroutine. Returning the child's handle starts it at once.
  child.promise().record = parent.promise().record;
  child.promise().continuation = parent;
  return child;
}

static TaskRecord* RecordOf(std::coroutine_handle<Task::promise_type> h) {
  TaskRecord* r = h.promise().record;
  SB_ASSERT(r, "a task was awaited on without being started by StartTask");
  return r;
}

void Wait::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  TaskRecord* r = RecordOf(h);
  r->resumePoint = h;
  // A wait of zero or less still yields until a later frame, so a loop around it cannot hang the
  // current one.
  if (seconds <= 0) {
    r->kind = WaitKind::Frames;
    r->framesLeft = 1;
    r->wakeAt = double(r->engine->GetTime().frame);
    return;
  }
  r->kind = WaitKind::GameSeconds;
  r->wakeAt = r->engine->GetTime().time + seconds;
}

void WaitReal::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  TaskRecord* r = RecordOf(h);
  r->resumePoint = h;
  r->kind = WaitKind::RealSeconds;
  r->wakeAt = r->engine->GetTime().unscaledTime + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<Task::promise_type> h) {
  TaskRecord* r = RecordOf(h);
  r->resumePoint = h;
  r->kind = WaitKind::Until;
  r->until = std::move(condition);
}

void WaitFrames::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  TaskRecord* r = RecordOf(h);
  r->resumePoint = h;
  r->kind = WaitKind::Frames;
  r->framesLeft = frames;
  // For frame waits wakeAt holds the last frame counted, not a time.
  r->wakeAt = double(r->engine->GetTime().frame);
}

bool TaskHandle::Running() const { return id_ && engine_ && engine_->TaskRunning(id_); }

// ---- the scheduler (Engine) -------------------------------------------------------------------

TaskHandle Engine::StartTask(Component* owner, Task task, TaskClock clock) {
  if (!task.Valid()) return {};
  if (!owner || !owner->GetObject() || !owner->GetObject()->ActiveInHierarchy() || owner->IsDestroying()) {
    LogWarn("task", "Coroutine couldn't be started because the game object '",
            owner && owner->GetObject() ? owner->GetObject()->Name() : std::string("?"), "' is inactive!");
    return {};
  }
  auto rec = std::make_unique<TaskRecord>();
  rec->id = nextTaskId_++;
  rec->owner = owner;
  // Paired with the decrement in DetachTask; StopTasksOf uses the count to stop searching early.
  ++owner->taskCount_;
  rec->engine = this;
  rec->clock = clock;
  rec->root = std::move(task);
  rec->root.Raw().promise().record = rec.get();
  rec->resumePoint = rec->root.Raw();
  TaskRecord* raw = rec.get();
  uint64_t id = raw->id;
  tasks_.push_back(std::move(rec));
  taskById_[id] = raw;
  // Comes last because the first segment may stop this task or start others, which needs the
  // record to be registered. The task may have ended by the time the handle is returned.
  ResumeTask(raw);
  return TaskHandle(id, this);
}

void Engine::ResumeTask(TaskRecord* rec) {
  // Cleared before resuming because the segment sets its own next wait, which a later reset would
  // wipe out.
  rec->kind = WaitKind::None;
  rec->until = nullptr;
  rec->running = true;
  rec->resumePoint.resume();
  rec->running = false;
  if (rec->done || rec->cancelled) {
    rec->done = true;
    taskById_.erase(rec->id);
    // Destroys the coroutine frame, which is only allowed while it is suspended; that is why
    // StopTask leaves a running task to this branch.
    rec->root = Task{};
    DetachTask(rec);
  }
}

void Engine::DetachTask(TaskRecord* rec) {
  // A task stopped in mid-segment gets here twice, from StopTask and then ResumeTask; the null
  // owner keeps the count from dropping twice.
  if (!rec->owner) return;
  --rec->owner->taskCount_;
  rec->owner = nullptr;
}

void Engine::StopTask(uint64_t id) {
  auto it = taskById_.find(id);
  if (it == taskById_.end()) return;
  TaskRecord* rec = it->second;
  rec->cancelled = true;
  // The owner may be freed right after this (a task destroying its own object), so it lets go
  // of the owner at once even when the task is mid-segment.
  DetachTask(rec);
  if (rec->running) return;  // finishes its current segment, then ends
  rec->done = true;
  taskById_.erase(it);
  rec->root = Task{};
}

void Engine::StopTasksOf(Component* owner) {
  if (!owner || owner->taskCount_ == 0) return;
  for (size_t i = 0; i < tasks_.size() && owner->taskCount_ > 0; ++i) {
    TaskRecord* rec = tasks_[i].get();
    if (rec->owner == owner && !rec->done) StopTask(rec->id);
  }
}

bool Engine::TaskRunning(uint64_t id) const { return taskById_.count(id) != 0; }

void Engine::RunTasks() {
  const bool gameMoves = time_.deltaTime > 0;
  const double frame = double(time_.frame);
  // Size is read again each time, so tasks started during the pass are visited too. The record
  // pointer survives growth of the vector because each record is allocated separately.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    TaskRecord* rec = tasks_[i].get();
    if (rec->done || rec->running) continue;
    bool moves = gameMoves || rec->clock == TaskClock::Real;
    bool ready = false;
    switch (rec->kind) {
      // The small tolerance lets a wait end on the intended frame despite rounding in the summed
      // time.
      case WaitKind::GameSeconds: ready = time_.time + 1e-9 >= rec->wakeAt; break;
      case WaitKind::RealSeconds: ready = time_.unscaledTime + 1e-9 >= rec->wakeAt; break;
      case WaitKind::Frames:
        // Counts each frame once: a wait of 2 begun in frame 10 drops to 1 in frame 11 and ends in
        // frame 12. While game time stands still, only tasks on the real clock count.
        if (moves && frame > rec->wakeAt) {
          rec->wakeAt = frame;
          ready = --rec->framesLeft <= 0;
        }
        break;
      case WaitKind::Until: ready = moves && rec->until && rec->until(); break;
      case WaitKind::None: break;
    }
    if (ready) ResumeTask(rec);
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const std::unique_ptr<TaskRecord>& r) { return r->done; }),
               tasks_.end());
}

}  // namespace sb
