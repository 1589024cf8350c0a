// The UI as a whole: the walk over canvases that draws, hit-tests and collects widgets, the event
// pass that turns pointer presses into clicks, drags, focus and joystick grabs, world-space texts,
// and the script operations.
#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/font_internal.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace sb {
namespace {

// Movement (window pixels) after which a press inside a scroll view becomes a drag.
constexpr float kDragThreshold = 12;

struct Capture {
  int pointerId = -1;
  Ref<Button> button;
  Ref<ScrollView> scroll;
  Ref<Joystick> joystick;
  bool overUi = false;
  bool dragging = false;
};

// What the UI knows of one engine; made with the engine and gone with it.
struct UiState {
  Engine* engine = nullptr;  // set once installed
  int inputHook = 0, renderHook = 0;
  bool drawing = true;
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<WorldText>> worldTexts;
  Ref<InputField> focused;
  std::vector<Capture> captures;
  bool primaryPressOverUi = false;
  bool gameplayTap = false;
  Ref<Button> hovered;
  double clock = 0;
  // Collected by the layout walk each pass.
  std::vector<ScrollView*> scrolls;
  std::vector<Joystick*> joysticks;
  std::vector<Button*> buttons;
};

UiState& U() { return Engine::Current().ModuleState<UiState>(); }

template <class T>
void Prune(std::vector<Ref<T>>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<T>& r) { return !r.Get(); }), v.end());
}

// Sibling indices from the root down: comparing them compares hierarchy order.
std::vector<int> HierarchyPath(const Object* o) {
  std::vector<int> path;
  for (; o; o = o->Parent()) path.push_back(o->SiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Top-level canvases by sort order, then hierarchy order. A canvas inside another canvas's subtree
// draws in place, as part of its parent.
std::vector<Canvas*> SortedCanvases() {
  Prune(U().canvases);
  std::vector<std::pair<Canvas*, std::vector<int>>> found;
  for (auto& r : U().canvases) {
    Canvas* c = r.Get();
    if (!c || !c->ActiveAndEnabled()) continue;
    if (c->Obj().Parent() && c->Obj().Parent()->GetInParent<Canvas>()) continue;
    found.push_back({c, HierarchyPath(c->GetObject())});
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first->sortOrder != b.first->sortOrder) return a.first->sortOrder < b.first->sortOrder;
    return a.second < b.second;
  });
  std::vector<Canvas*> out;
  for (auto& f : found) out.push_back(f.first);
  return out;
}

// One walk serves drawing, hit testing and collecting; a visitor decides what to do per node.
struct Node {
  Object* obj;
  Affine2 toWindow;
  UiRect rect;
  float alpha;
  bool blocks;  // presses may land here
};

struct MaskClip {
  Affine2 inv;
  UiRect rect;
};

// Hit tests leave out the buttons' press squash: a held button shrinking under the finger must
// still be under it when the finger lifts.
template <class Visit, class Leave>
void Walk(Object* o, const Affine2& parentM, const UiRect& parentRect, float alpha, bool blocks,
          bool feedback, Visit& visit, Leave& leave) {
  if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
  Node n{o, parentM, parentRect, alpha, blocks};
  if (Canvas* c = o->Get<Canvas>()) {
    float s = c->Scale();
    Vec2 size = c->Size();
    n.toWindow = Affine2::Scale({s, s});
    n.rect = {0, 0, size.x, size.y};
  } else if (RectTransform* rt = o->Get<RectTransform>()) {
    n.rect = UiRectIn(*rt, parentRect);
    n.toWindow = parentM * UiLocalMatrix(*rt, n.rect, feedback);
  }
  if (CanvasGroup* g = o->Get<CanvasGroup>()) {
    n.alpha *= g->alpha;
    n.blocks = n.blocks && g->blocksRaycasts;
  }
  bool descend = visit(n);
  if (descend)
    for (Object* ch : o->Children()) Walk(ch, n.toWindow, n.rect, n.alpha, n.blocks, feedback, visit, leave);
  leave(n);
}

template <class Visit, class Leave>
void WalkCanvases(Visit& visit, Leave& leave, bool feedback = true) {
  for (Canvas* c : SortedCanvases()) Walk(&c->Obj(), Affine2{}, UiRect{}, 1.0f, true, feedback, visit, leave);
}

void Collect() {
  UiState& s = U();
  s.scrolls.clear();
  s.joysticks.clear();
  s.buttons.clear();
  std::vector<Component*> layouts;  // vertical and horizontal, in hierarchy order
  auto visit = [&](const Node& n) {
    for (auto& c : n.obj->Components()) {
      Component* comp = c.get();
      if (comp->IsDestroying() || !comp->Enabled()) continue;
      if (ComponentAs<VerticalLayout>(comp) || ComponentAs<HorizontalLayout>(comp)) layouts.push_back(comp);
      else if (auto* sv = ComponentAs<ScrollView>(comp)) s.scrolls.push_back(sv);
      else if (auto* j = ComponentAs<Joystick>(comp)) s.joysticks.push_back(j);
      else if (auto* b = ComponentAs<Button>(comp)) s.buttons.push_back(b);
    }
    return true;
  };
  auto leave = [](const Node&) {};
  WalkCanvases(visit, leave);
  // Deepest first, so a list inside a list is measured before its parent stacks it.
  for (auto it = layouts.rbegin(); it != layouts.rend(); ++it) {
    if (auto* v = ComponentAs<VerticalLayout>(*it)) v->Arrange();
    else static_cast<HorizontalLayout*>(*it)->Arrange();
  }
}

Graphic* RaycastAt(Vec2 px) {
  Graphic* hit = nullptr;
  std::vector<MaskClip> masks;
  auto inside = [&](const Affine2& m, const UiRect& r) {
    Affine2 inv = m.Inverse();
    return r.Contains(inv.Apply(px)) && (inv.a != 0 || inv.b != 0 || inv.c != 0 || inv.d != 0);
  };
  auto visit = [&](const Node& n) {
    bool inMasks = true;
    for (const MaskClip& mc : masks)
      if (!mc.rect.Contains(mc.inv.Apply(px))) { inMasks = false; break; }
    if (n.blocks && inMasks) {
      for (auto& c : n.obj->Components()) {
        auto* g = ComponentAs<Graphic>(c.get());
        if (g && g->Enabled() && !g->IsDestroying() && g->raycastTarget && inside(n.toWindow, n.rect)) hit = g;
      }
    }
    if (Mask* m = n.obj->Get<Mask>(); m && m->Enabled()) masks.push_back({n.toWindow.Inverse(), n.rect});
    return true;
  };
  auto leave = [&](const Node& n) {
    if (Mask* m = n.obj->Get<Mask>(); m && m->Enabled() && !masks.empty()) masks.pop_back();
  };
  WalkCanvases(visit, leave, false);
  return hit;
}

template <class T>
T* InParents(Object* o) {
  for (; o; o = o->Parent()) {
    if (T* t = o->Get<T>(); t && t->Enabled()) return t;
  }
  return nullptr;
}

Capture* FindCapture(int id) {
  for (auto& c : U().captures)
    if (c.pointerId == id) return &c;
  return nullptr;
}

bool HitIsUnder(Graphic* g, const Object* root) {
  if (!g || !root) return false;
  return g->GetObject() == root || g->GetObject()->IsChildOf(root);
}

void PointerPressed(const PointerState& p) {
  UiState& s = U();
  Capture cap;
  cap.pointerId = p.id;
  Graphic* g = RaycastAt(p.startPosition);
  cap.overUi = g != nullptr;
  InputField* field = nullptr;
  if (g) {
    cap.button = InParents<Button>(g->GetObject());
    cap.scroll = InParents<ScrollView>(g->GetObject());
    field = InParents<InputField>(g->GetObject());
  } else {
    // Topmost joystick first (later in draw order is on top).
    for (auto it = s.joysticks.rbegin(); it != s.joysticks.rend(); ++it)
      if ((*it)->TryGrab(p.id, p.startPosition)) {
        cap.joystick = *it;
        (*it)->Follow(p.position);
        break;
      }
  }
  if (field && field->interactable && UiGroupsInteractable(field->GetObject())) {
    field->Focus();
  } else if (InputField* f = s.focused.Get()) {
    f->Unfocus();
  }
  if (p.id == Input::PrimaryPressPointerId()) {
    s.primaryPressOverUi = cap.overUi;
    s.gameplayTap = !cap.overUi;
  }
  if (Button* b = cap.button.Get()) b->SetHeld(b->CanClick());
  s.captures.push_back(cap);
}

void PointerUpdate(const PointerState& p, Capture& cap) {
  if (Joystick* j = cap.joystick.Get()) j->Follow(p.position);
  ScrollView* sv = cap.scroll.Get();
  if (sv && !cap.dragging) {
    Vec2 moved = p.position - p.startPosition;
    if (!sv->horizontal) moved.x = 0;
    if (!sv->vertical) moved.y = 0;
    if (moved.Length() > kDragThreshold) {
      cap.dragging = true;
      sv->SetDragging(true);
      sv->Drag(moved);  // catch up with what happened before the threshold
    }
  } else if (sv && cap.dragging) {
    sv->Drag(p.delta);
  }
  if (Button* b = cap.button.Get()) {
    bool over = p.held && !cap.dragging && HitIsUnder(RaycastAt(p.position), b->GetObject());
    b->SetHeld(over && b->CanClick());
  }
}

void PointerLifted(const PointerState& p, Capture& cap, float dt) {
  if (Button* b = cap.button.Get()) {
    b->SetHeld(false);
    if (!cap.dragging && HitIsUnder(RaycastAt(p.position), b->GetObject())) b->Click();
  }
  if (ScrollView* sv = cap.scroll.Get(); sv && cap.dragging) sv->EndDrag(dt);
  if (Joystick* j = cap.joystick.Get()) j->Release();
}

void DropCapture(Capture& cap) {
  if (Button* b = cap.button.Get()) b->SetHeld(false);
  if (ScrollView* sv = cap.scroll.Get(); sv && cap.dragging) sv->EndDrag(0);
  if (Joystick* j = cap.joystick.Get(); j && j->PointerId() == cap.pointerId) j->Release();
}

struct WorldTextItem {
  WorldText* wt;
  Vec2 px;
  float depth;
};

// Lifts keepClear texts off one another (see WorldText::keepClear). `items` are in draw order,
// lowest priority first, so they are placed back to front; each rises above whatever placed text
// its box would cover, until it covers none (a short stack, so a few passes settle it). The
// layout uses where each text belongs; what is drawn glides there (a text seen for the first time
// is put straight in place).
void KeepTextsClear(std::vector<WorldTextItem>& items, double clock) {
  struct Box {
    float x0, x1, y0, y1;
  };
  auto boxOf = [](const WorldTextItem& it) {
    const WorldText& w = *it.wt;
    float k = w.DrawScale(it.depth);
    float halfW = MeasureText(w.text, w.style.style, w.style.fontSize) * k * 0.5f;
    float halfH = w.style.fontSize * k * 0.55f;
    return Box{it.px.x - halfW, it.px.x + halfW, it.px.y - halfH, it.px.y + halfH};
  };
  std::vector<Box> placed;
  for (size_t n = items.size(); n-- > 0;) {
    WorldTextItem& it = items[n];
    if (!it.wt->keepClear) continue;
    Box b = boxOf(it);
    float target = 0;
    for (int pass = 0; pass < 16; ++pass) {
      float lift = 0;
      for (const Box& o : placed)
        if (b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1) lift = std::max(lift, b.y1 - o.y0);
      if (lift <= 0) break;
      b.y0 -= lift;
      b.y1 -= lift;
      target += lift;
    }
    placed.push_back(b);
    WorldText::ClearLift& l = it.wt->lift.value;
    double dt = l.at < 0 ? -1 : clock - l.at;
    if (dt < 0 || dt > 0.5)
      l.shown = target;
    else
      l.shown += (target - l.shown) * (1 - std::exp(-float(dt) * 12));
    l.at = clock;
    it.px.y -= l.shown;  // window y grows downwards: up the screen
  }
}

void DrawWorldTexts(UiDrawList& list) {
  UiState& s = U();
  Prune(s.worldTexts);
  using Item = WorldTextItem;
  std::vector<Item> items;
  for (auto& r : s.worldTexts) {
    WorldText* w = r.Get();
    if (!w || !w->ActiveAndEnabled() || w->text.empty()) continue;
    Item it{w, {}, 0};
    if (w->ScreenPosition(&it.px, &it.depth)) items.push_back(it);
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.wt->sortOrder != b.wt->sortOrder) return a.wt->sortOrder < b.wt->sortOrder;
    return a.depth > b.depth;
  });
  KeepTextsClear(items, s.clock);
  for (const Item& it : items) {
    const WorldText& w = *it.wt;
    float k = w.DrawScale(it.depth);
    UiDrawContext ctx;
    ctx.list = &list;
    ctx.toWindow = Affine2::Translate(it.px) * Affine2::Scale({k, k});
    ctx.rect = {-w.boxSize.x * 0.5f, -w.boxSize.y * 0.5f, w.boxSize.x, w.boxSize.y};
    ctx.pixelScale = k;
    ctx.time = float(s.clock);
    DrawTextBlock(ctx, w.text, w.style, ctx.rect, true);
  }
}

}  // namespace

// ---- shared with the widgets -------------------------------------------------------------------

InputField* UiFocusedField() { return U().focused.Get(); }
void UiSetFocusedField(InputField* f) { U().focused = f; }
float UiClock() { return float(U().clock); }

void Canvas::OnEnable() { U().canvases.push_back(this); }
void Canvas::OnDisable() {
  auto& v = U().canvases;
  v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<Canvas>& r) { return r.Get() == this || !r.Get(); }), v.end());
}

void WorldText::OnEnable() { U().worldTexts.push_back(this); }
void WorldText::OnDisable() {
  auto& v = U().worldTexts;
  v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<WorldText>& r) { return r.Get() == this || !r.Get(); }), v.end());
}

bool WorldText::ScreenPosition(Vec2* px, float* depth) const {
  // A tag whose target is gone hides rather than jumping onto its own object.
  const Object* t = target.Slot() != 0 ? target.Get() : GetObject();
  if (!t || !t->ActiveInHierarchy()) return false;
  float d = 0;
  Vec2 p;
  if (!WorldToScreen(t->Position() + offset, &p, &d) || d <= 0) return false;
  // A tag never hangs off a side of the screen: while the point it follows is on screen the
  // tag slides in just far enough to show whole; once the point is past a side, the tag goes
  // with it rather than showing a cut-off stub of a name.
  float screenW = ScreenSize(Obj().GetEngine()).x;
  if (p.x < 0 || p.x > screenW) return false;
  float half = MeasureText(text, style.style, style.fontSize) * DrawScale(d) * 0.5f + kScreenMargin;
  if (half * 2 >= screenW)
    p.x = screenW * 0.5f;
  else
    p.x = Clamp(p.x, half, screenW - half);
  if (px) *px = p;
  if (depth) *depth = d;
  return true;
}

float WorldText::DrawScale(float depth) const {
  Vec2 screen = ScreenSize(Obj().GetEngine());
  float k = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
  if (scaleWithDistance && depth > 0) k *= Clamp(referenceDistance / depth, minScale, maxScale);
  return k;
}

// ---- Ui ----------------------------------------------------------------------------------------

void Ui::Install(Engine& engine) {
  UiState& s = engine.ModuleState<UiState>();
  bool live = s.engine != nullptr;
  if (live && Input::Installed(engine)) return;
  if (live) {
    engine.RemoveHook(s.inputHook);
    engine.RemoveHook(s.renderHook);
  }
  Input::Install(engine);
  // Registrations of components that are alive stay; everything else starts afresh.
  auto canvases = std::move(s.canvases);
  auto worldTexts = std::move(s.worldTexts);
  s = UiState{};
  s.canvases = std::move(canvases);
  s.worldTexts = std::move(worldTexts);
  Prune(s.canvases);
  Prune(s.worldTexts);
  s.engine = &engine;
  s.inputHook = engine.AddHook(Phase::Input, [](float dt) { Ui::ProcessEvents(dt); });
  s.renderHook = engine.AddHook(Phase::Render, [](float) {
    if (U().drawing) Ui::BuildDrawList();
  });
}

void Ui::Uninstall() {
  if (!Engine::HasCurrent()) return;
  UiState& s = U();
  if (s.engine) {
    s.engine->RemoveHook(s.inputHook);
    s.engine->RemoveHook(s.renderHook);
  }
  auto canvases = std::move(s.canvases);
  auto worldTexts = std::move(s.worldTexts);
  s = UiState{};
  s.canvases = std::move(canvases);
  s.worldTexts = std::move(worldTexts);
  Input::Uninstall();
}

void Ui::LayoutAll() { Collect(); }

Graphic* Ui::Raycast(Vec2 px) { return RaycastAt(px); }

Button* Ui::TopmostButton(const std::function<bool(const Button&)>& accept) {
  // Candidates in draw order with the window point of their centre.
  std::vector<std::pair<Button*, Vec2>> found;
  auto visit = [&](const Node& n) {
    if (Button* b = n.obj->Get<Button>(); b && b->CanClick() && accept(*b))
      found.push_back({b, n.toWindow.Apply(n.rect.Center())});
    return true;
  };
  auto leave = [](const Node&) {};
  WalkCanvases(visit, leave, false);
  // The last drawn is on top; one that something else covers at its centre does not count.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    Graphic* g = RaycastAt(it->second);
    if (g && InParents<Button>(g->GetObject()) == it->first) return it->first;
  }
  return nullptr;
}

void Ui::ProcessEvents(float dt) {
  UiState& s = U();
  s.clock += dt;
  s.gameplayTap = false;
  // A frame with no pointer down or lifting, no wheel and no mouse over the window has nothing to
  // hit test or click: the lists are gathered once, after the (empty) event work.
  const bool pointerWork = !Input::Pointers().empty() || !s.captures.empty() || Input::MouseActive() ||
                           Input::WheelDelta().x != 0 || Input::WheelDelta().y != 0;
  if (pointerWork) Collect();

  // Pointers that vanished without a release (focus loss) drop what they held.
  for (size_t i = 0; i < s.captures.size();) {
    if (!Input::FindPointer(s.captures[i].pointerId)) {
      DropCapture(s.captures[i]);
      s.captures.erase(s.captures.begin() + long(i));
    } else {
      ++i;
    }
  }
  for (const PointerState& p : Input::Pointers()) {
    if (p.pressedThisFrame) {
      if (Capture* old = FindCapture(p.id)) {
        DropCapture(*old);
        s.captures.erase(s.captures.begin() + (old - s.captures.data()));
      }
      PointerPressed(p);
    }
    Capture* cap = FindCapture(p.id);
    if (!cap) continue;
    PointerUpdate(p, *cap);
    if (p.releasedThisFrame) {
      Capture c = *cap;
      s.captures.erase(s.captures.begin() + (cap - s.captures.data()));
      if (p.cancelled) DropCapture(c);  // focus lost mid-press: nothing is clicked
      else PointerLifted(p, c, dt);
    }
  }

  // Desktop hover: the button under a mouse that is not pressing anything.
  Button* hover = nullptr;
  if (Input::MouseActive() && !Input::PointerHeld())
    if (Graphic* g = RaycastAt(Input::PointerPosition())) hover = InParents<Button>(g->GetObject());
  if (Button* old = s.hovered.Get(); old && old != hover) old->SetHovered(false);
  if (hover) hover->SetHovered(true);
  s.hovered = hover;

  Vec2 wheel = Input::WheelDelta();
  if (wheel.x != 0 || wheel.y != 0) {
    if (Graphic* g = RaycastAt(Input::PointerPosition()))
      if (ScrollView* sv = InParents<ScrollView>(g->GetObject()))
        sv->ScrollBy({sv->horizontal && !sv->vertical ? -wheel.y * sv->wheelStep : -wheel.x * sv->wheelStep,
                      -wheel.y * sv->wheelStep});
  }

  if (InputField* f = s.focused.Get()) {
    if (f->ActiveAndEnabled()) f->ApplyEvents();
    else f->Unfocus();
  } else if (Input::WantsTextInput()) {
    Input::SetWantsTextInput(false);
  }

  Collect();  // click handlers may have shown or hidden lists; layouts and scrolling follow
  for (ScrollView* sv : s.scrolls) sv->Tick(dt);
}

void Ui::SetDrawing(bool on) { U().drawing = on; }

void Ui::BuildDrawList() {
  UiState& s = U();
  fontatlas::BeginFrame();
  UiDrawList& list = FrameUiDrawList(Engine::Current());
  list.Clear();
  Collect();
  float dt = s.engine ? s.engine->GetTime().unscaledDeltaTime : 0.0f;
  for (Button* b : s.buttons) b->UpdateLook(dt);

  DrawWorldTexts(list);

  std::vector<InputField*> carets;
  auto visit = [&](const Node& n) {
    Mask* mask = n.obj->Get<Mask>();
    bool drawOwn = !(mask && mask->Enabled() && !mask->showGraphic);
    if (drawOwn) {
      UiDrawContext ctx;
      ctx.list = &list;
      ctx.toWindow = n.toWindow;
      ctx.rect = n.rect;
      ctx.alpha = n.alpha;
      ctx.pixelScale = n.toWindow.UniformScale();
      ctx.time = float(s.clock);
      for (auto& c : n.obj->Components()) {
        auto* g = ComponentAs<Graphic>(c.get());
        if (g && g->Enabled() && !g->IsDestroying()) g->Draw(ctx);
      }
    }
    if (mask && mask->Enabled()) {
      UiRect r = n.rect;
      Vec2 p[4] = {n.toWindow.Apply(r.Min()), n.toWindow.Apply({r.x + r.w, r.y}), n.toWindow.Apply(r.Max()),
                   n.toWindow.Apply({r.x, r.y + r.h})};
      float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
      for (Vec2 q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
      }
      list.PushClip(x0, y0, x1 - x0, y1 - y0);
    }
    return true;
  };
  auto leave = [&](const Node& n) {
    if (InputField* f = n.obj->Get<InputField>(); f && f->Focused()) {
      UiDrawContext ctx;
      ctx.list = &list;
      ctx.alpha = n.alpha;
      ctx.time = float(s.clock);
      f->DrawCaret(ctx);
    }
    if (Mask* m = n.obj->Get<Mask>(); m && m->Enabled()) list.PopClip();
  };
  WalkCanvases(visit, leave);
  fontatlas::Flush();
}

bool Ui::PointerOverUi() { return RaycastAt(Input::PointerPosition()) != nullptr; }
bool Ui::GameplayTapThisFrame() { return U().gameplayTap; }
bool Ui::GameplayPointerHeld() { return Input::PointerHeld() && !U().primaryPressOverUi; }
InputField* Ui::FocusedField() { return U().focused.Get(); }

namespace {
template <class T>
void FindNamed(Object* o, std::string_view name, std::vector<T*>& out) {
  if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
  if (o->Name() == name)
    if (T* t = o->Get<T>()) out.push_back(t);
  for (Object* ch : o->Children()) FindNamed(ch, name, out);
}
}  // namespace

bool Ui::Tap(Engine& engine, std::string_view name, std::string* reason) {
  std::vector<Button*> found;
  for (Object* r : engine.Roots()) FindNamed(r, name, found);
  for (Button* b : found)
    if (b->CanClick()) return b->Click();
  if (reason) {
    *reason = found.empty() ? "no active button named '" + std::string(name) + "'"
                            : "button '" + std::string(name) + "' is not interactable";
  }
  return false;
}

bool Ui::Type(Engine& engine, std::string_view fieldName, std::string_view text, std::string* reason) {
  std::vector<InputField*> found;
  for (Object* r : engine.Roots()) FindNamed(r, fieldName, found);
  for (InputField* f : found) {
    if (!f->ActiveAndEnabled() || !f->interactable || !UiGroupsInteractable(f->GetObject())) continue;
    // Focusing selects everything, so typing replaces what was there, as on a phone keyboard.
    f->Focus();
    f->SetText("");
    f->Insert(text);
    f->Unfocus();
    return true;
  }
  if (reason) {
    *reason = found.empty() ? "no active input field named '" + std::string(fieldName) + "'"
                            : "input field '" + std::string(fieldName) + "' is not interactable";
  }
  return false;
}

}  // namespace sb
