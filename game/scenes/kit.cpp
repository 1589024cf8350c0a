#include "game/scenes/kit.h"

#include "game/shell/widgets.h"

namespace sb::game::kit {
namespace {
// Stand-in button until the UI layer is linked: the click runs its actions.
class ClickAction final : public ComponentOf<ClickAction> {
 public:
  std::vector<std::function<void()>> onClick;
};
}  // namespace

Object* CanvasRoot(Engine& e, const std::string& name, int) { return e.Create(name); }

Object* Panel(Object* parent, const std::string& traceName, Color) {
  // Hidden from the start (before it is traced): the director's flow shows it.
  Object* p = Create(traceName, parent);
  p->SetActive(false);
  p->SetTraceName(traceName);
  return p;
}

Object* Label(Object* parent, const std::string& name, const std::string& text, float, Vec2, Vec2, Vec2, Color,
              const std::string& traceName) {
  Object* o = Create(name, parent);
  if (!traceName.empty()) o->SetTraceName(traceName);
  widgets::SetText(o, text);
  return o;
}

Object* ButtonObj(Object* parent, const std::string& name, const std::string& label, Color, Vec2, Vec2, Vec2,
                  std::function<void()> onClick) {
  Object* o = Create(name, parent);
  o->Add<ClickAction>()->onClick.push_back(std::move(onClick));
  widgets::SetText(Create("Label", o), label);
  return o;
}

Object* Picture(Object* parent, const std::string& name, const std::string&, Color, Vec2, Vec2, Vec2) {
  return Create(name, parent);
}

Object* Field(Object* parent, const std::string& name, const std::string&, Vec2, Vec2, Vec2, int) {
  return Create(name, parent);
}

bool Press(Engine& e, const std::string& name) {
  for (ClickAction* c : e.FindComponents<ClickAction>()) {
    if (c->Obj().Name() != name || !c->Obj().ActiveInHierarchy() || !widgets::IsInteractable(c->GetObject()))
      continue;
    auto actions = c->onClick;
    for (auto& fn : actions)
      if (fn) fn();
    return true;
  }
  return false;
}

Object* Box(Object* parent, const std::string& name, Vec3 pos, Vec3, Color, bool) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  return o;
}

Object* Disc(Object* parent, const std::string& name, Vec3 pos, float, float, Color) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  return o;
}

}  // namespace sb::game::kit
