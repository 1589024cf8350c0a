#include "engine/core/input_events.h"

#include <vector>

namespace sb {
namespace {
std::vector<InputEvent>& Queue() {
  static std::vector<InputEvent> q;
  return q;
}
}  // namespace

void InputQueue::Push(const InputEvent& e) { Queue().push_back(e); }

void InputQueue::Drain(const std::function<void(const InputEvent&)>& fn) {
  std::vector<InputEvent> events;
  events.swap(Queue());
  for (const InputEvent& e : events) fn(e);
}

}  // namespace sb
