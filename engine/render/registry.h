// Lists of enabled render components, kept by OnEnable/OnDisable (destruction disables first),
// so a frame gathers what to draw without walking the scene. One list per type and engine, in
// the engine's module state: a renderer only ever sees its own engine's components. The form
// without an engine is the current engine's. Private to engine/render.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/core.h"

namespace sb {

template <class T>
struct EnabledOf {
  std::vector<T*> list;
};

template <class T>
std::vector<T*>& EnabledList(Engine& engine) {
  return engine.ModuleState<EnabledOf<T>>().list;
}

template <class T>
const std::vector<T*>& EnabledList() {
  static const EnabledOf<T> none;
  if (!Engine::HasCurrent()) return none.list;
  const EnabledOf<T>* s = Engine::Current().FindModuleState<EnabledOf<T>>();
  return s ? s->list : none.list;
}

template <class T>
void AddEnabled(T* item) {
  auto& v = EnabledList<T>(item->Obj().GetEngine());
  if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
}

template <class T>
void RemoveEnabled(T* item) {
  auto& v = EnabledList<T>(item->Obj().GetEngine());
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

}  // namespace sb
