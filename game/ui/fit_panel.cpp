#include "game/ui/fit_panel.h"

#include <algorithm>

#include "engine/ui/ui.h"

namespace sb::game {

void FitReferenceHeight::Fit() {
  RectTransform* rt = Get<RectTransform>();
  if (!rt || referenceHeight <= 0) return;
  UiRect parent = rt->ParentRect();
  if (parent.w <= 0 || parent.h <= 0) return;
  float s = std::min(1.0f, parent.h / referenceHeight);
  // A rect 1/s times the parent's, centred on it, drawn at scale s, covers the parent exactly.
  float mx = parent.w * (1 / s - 1) * 0.5f, my = parent.h * (1 / s - 1) * 0.5f;
  rt->Stretch(-mx, -my, -mx, -my);
  Vec3 ls = Obj().LocalScale();
  if (ls.x != s || ls.y != s) Obj().SetLocalScale({s, s, ls.z});
}

}  // namespace sb::game
