/*
 * Spawns a shower of coins and owns each one until it lands. Animate places every coin at the
 * widget, counts it in inFlight_ and gives it a two-leg sequence: a burst, then a flight to the
 * destination or a fade. Completion leads to Landed, which lowers the count, removes the coin and
 * punches the destination. Callbacks hold Refs and test them, because widget, coin or destination
 * can disappear during the flight.
 */
#include "game/ui/coins_reward.h"

#include <memory>

#include "engine/ui/ui.h"
#include "game/ui/results_host.h"

namespace sb::game {
namespace {

constexpr int kStartBuzz = 25;
constexpr int kLandBuzz = 15;

// Where `coin`'s local position has to be for its pivot to sit on window point `px`.
Vec3 LocalFor(RectTransform* coin, Vec2 px) {
  // The rectangle does the conversion itself: it is moved to px, the resulting local position is
  // read, and the old one is put back. The coin is left where it was, so this also works in the
  // middle of a tween.
  Vec3 keep = coin->Obj().LocalPosition();
  coin->SetWindowPosition(px);
  Vec3 at = coin->Obj().LocalPosition();
  coin->Obj().SetLocalPosition(keep);
  return at;
}

// Coins are decoration in flight: taps go through them.
void NoTaps(Object* o) {
  std::vector<Graphic*> gs;
  // The whole subtree is covered, since a coin template may have several graphics and each one
  // could catch a tap.
  o->GetAllInChildren(gs, true);
  for (Graphic* g : gs) g->raycastTarget = false;
}

}  // namespace

void CoinsReward::OnCreate() {
  if (!rt) rt = Get<RectTransform>();
}

void CoinsReward::Start() {
  if (callOnStart) Animate();
}

Object* CoinsReward::MakeCoin(Object* under) {
  if (Object* prefab = rewardPrefab.Get()) {
    CloneOptions opt;
    opt.parent = under;
    Object* c = Obj().GetEngine().Clone(prefab, opt);
    if (c) c->SetActive(true);
    return c;
  }
  // No template in the scene: a plain gold coin.
  Image* img = UiBuild::AddImage(under, "Coin", Sprites::Get("coin_color"), Color::White(), {0.5f, 0.5f}, {0, 0},
                                 {90, 90});
  return img->GetObject();
}

void CoinsReward::Animate() {
  ResultsHost* host = HostFor("coin fly-in");
  if (host) host->VibrateWithAmountAs(kStartBuzz);
  // A zero or negative amount still gives the start buzz above, but no coins.
  if (amount <= 0) return;
  if (!rt) rt = Get<RectTransform>();
  RectTransform* own = rt.Get();
  if (!own) {
    LogWarn("coins", "coin fly-in on '" + Obj().Name() + "' has no rectangle; no coins fly");
    return;
  }
  Object* under = parent.Get();
  if (!under) {
    Canvas* canvas = own->GetCanvas();
    under = canvas ? canvas->GetObject() : Obj().Root();
  }
  Random& rnd = Obj().GetEngine().Rand();
  Vec2 fromPx = own->WindowPosition();
  Ref<CoinsReward> self(this);
  ObjRef dest = destinaion;
  for (int i = 0; i < amount; ++i) {
    Object* coin = MakeCoin(under);
    if (!coin) continue;
    NoTaps(coin);
    auto* crt = coin->GetOrAdd<RectTransform>();
    Vec3 start = LocalFor(crt, fromPx);
    start.z = coinZPos;
    coin->SetLocalPosition(start);
    // The template's own scale is the reference for the later sizes: a coin made at scale 2 starts
    // at 0.7, bursts to 2 and arrives at 1.4 with the default factors.
    Vec3 full = coin->LocalScale();
    coin->SetLocalScale(full * popFrom);
    // Each axis gets its own random offset, so the points fill a square, not a circle; z stays at
    // coinZPos.
    Vec3 burst = start + Vec3{rnd.Range(-xYOffset, xYOffset), rnd.Range(-xYOffset, xYOffset), 0};
    float out = rnd.Range(0.3f, 0.6f);
    float in = rnd.Range(0.25f, 0.5f);
    ++inFlight_;

    Sequence seq = Tweens::NewSequence(coin);
    seq.Append(Tweens::MoveLocal(coin, burst, out).SetEase(Ease::OutBack))
        .Join(Tweens::Scale(coin, full, out).SetEase(Ease::OutBack));
    ObjRef c(coin);
    if (dest) {
      // The second leg follows the destination live (a badge may still be settling in).
      auto from = std::make_shared<std::optional<Vec3>>();
      Ref<RectTransform> cr(crt);
      seq.Append(Tweens::FloatFromTo(coin, 0, 1, in, [c, cr, dest, from, z = coinZPos](float t) {
                   Object* o = c.Get();
                   RectTransform* r = cr.Get();
                   if (!o || !r) return;
                   // The start of this leg is read on its first step, when the burst has moved the
                   // coin, and is then kept. It lives behind a shared pointer so that it lasts
                   // from step to step.
                   if (!*from) *from = o->LocalPosition();
                   Vec3 to = **from;
                   // Recomputed each step, so a moving badge is still hit at t = 1. If the badge
                   // is gone, the target stays the leg's own start and the coin waits there until
                   // the sequence completes.
                   if (auto* drt = dest ? dest->Get<RectTransform>() : nullptr) to = LocalFor(r, drt->WindowPosition());
                   to.z = z;
                   o->SetLocalPosition(Lerp(**from, to, t));
                 }).SetEase(Ease::Linear))
          .Join(Tweens::Scale(coin, full * arriveScale, in).SetEase(Ease::InQuad));
    } else {
      // Nowhere to go: drift up a little and fade out.
      auto* group = coin->GetOrAdd<CanvasGroup>();
      Ref<CanvasGroup> g(group);
      seq.Append(Tweens::MoveLocal(coin, burst + Vec3{0, -60, 0}, in).SetEase(Ease::OutQuad))
          .Join(Tweens::FloatFromTo(coin, 1, 0, in, [g](float a) { if (g) g->alpha = a; }));
    }
    seq.OnComplete([self, c] {
      // Without the widget there is no count to lower and no badge to punch, but the coin must
      // still be destroyed.
      if (CoinsReward* me = self.Get()) me->Landed(c.Get());
      else {
        if (ResultsHost* h = ResultsHost::Current()) h->VibrateWithAmountAs(kLandBuzz);
        if (c) Destroy(c.Get());
      }
    });
    seq.SetUnscaled();
  }
}

void CoinsReward::Landed(Object* coin) {
  --inFlight_;
  if (ResultsHost* host = ResultsHost::Current()) host->VibrateWithAmountAs(kLandBuzz);
  if (coin) Destroy(coin);
  Object* d = destinaion.Get();
  auto* drt = d ? d->Get<RectTransform>() : nullptr;
  // A punch of 1 or less turns the effect off.
  if (!drt || destinationPunch <= 1) return;
  // A little punch of the badge for each coin that lands (the widget's feedback scale, so it
  // never fights the badge's own scale tweens).
  Ref<RectTransform> r(drt);
  // Set at once, then eased back to 1; a coin landing within those 0.18 s starts again from the
  // full punch.
  drt->feedbackScale = destinationPunch;
  Tweens::FloatFromTo(d, destinationPunch, 1, 0.18f, [r](float s) { if (r) r->feedbackScale = s; })
      .SetEase(Ease::OutQuad)
      .SetUnscaled();
}

}  // namespace sb::game
