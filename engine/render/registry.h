// Lists of enabled render components, kept by OnEnable/OnDisable (destruction disables first),
// so a frame gathers what to draw without walking the scene. Private to engine/render.
#pragma once

#include <algorithm>
#include <vector>

namespace sb {

template <class T>
std::vector<T*>& EnabledList() {
  static std::vector<T*> list;
  return list;
}

template <class T>
void AddEnabled(T* item) {
  auto& v = EnabledList<T>();
  if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
}

template <class T>
void RemoveEnabled(T* item) {
  auto& v = EnabledList<T>();
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

}  // namespace sb
