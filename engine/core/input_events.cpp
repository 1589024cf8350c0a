/*
 * Queues input events per engine and hands them over in arrival order.
 */
#include "engine/core/input_events.h"

#include <vector>

#include "engine/core/engine.h"

namespace sb {
namespace {
// The events an engine has been handed and not yet read.
struct QueuedEvents {
  std::vector<InputEvent> events;
};
}  // namespace

void InputQueue::Push(Engine& engine, const InputEvent& e) { engine.ModuleState<QueuedEvents>().events.push_back(e); }
void InputQueue::Push(const InputEvent& e) { Push(Engine::Current(), e); }

void InputQueue::Drain(Engine& engine, const std::function<void(const InputEvent&)>& fn) {
  std::vector<InputEvent> events;
  // Taking the whole batch first keeps the loop below valid if fn pushes more events: those wait
  // for the next Drain.
  events.swap(engine.ModuleState<QueuedEvents>().events);
  for (const InputEvent& e : events) fn(e);
}
void InputQueue::Drain(const std::function<void(const InputEvent&)>& fn) { Drain(Engine::Current(), fn); }

}  // namespace sb
