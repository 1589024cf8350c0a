#include "game/minigames/common/round_two_fighter.h"

#include "engine/platform/platform.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/shell/game_manager.h"

namespace sb::game::minigames {

std::optional<StockAvatar> WearRandomStockAvatar(Object& fighter, Object* avatarsGO) {
  GameManager* gm = GameManager::Instance();
  AvatarHolder* holder = gm && gm->avatarHolder ? gm->avatarHolder->Get<AvatarHolder>() : nullptr;
  if (!holder || holder->avatarPrefabs.empty() || !avatarsGO) {
    LogWarn("minigame", fighter.Name(), " has no stock avatar to wear");
    return std::nullopt;
  }
  Engine& e = fighter.GetEngine();
  StockAvatar out;
  out.index = e.Rand().Range(0, int(holder->avatarPrefabs.size()));
  for (Object* c : std::vector<Object*>(avatarsGO->Children())) e.DestroyImmediate(c);
  Object* tmpl = holder->avatarPrefabs[size_t(out.index)].Get();
  if (!tmpl) return std::nullopt;
  out.model = e.CloneUnder(tmpl, avatarsGO, true);
  out.model->SetActive(true);
  out.anim = out.model->GetInChildren<Animator>(true);
  if (out.anim && !out.anim->HasState("Run"))
    out.anim->SetController(fighters::FighterController(&fighters::ClipsOf(tmpl)));
  out.parts = out.model->Get<AvatarComponents>();
  if (out.parts) {
    if (out.parts->bombGO) out.parts->bombGO->SetActive(false);
    if (out.parts->megaPunchParticlesGO) out.parts->megaPunchParticlesGO->SetActive(false);
  }
  return out;
}

Object* DrawBotTarget(const MiniGameDirector& d, Random& rnd) {
  const std::vector<ObjRef>* list = rnd.Range(0.0f, 100.0f) <= 50.0f ? &d.wavepoints : &d.allBots;
  std::vector<Object*> live;
  for (const ObjRef& r : *list)
    if (r) live.push_back(r.Get());
  if (live.empty())
    for (const ObjRef& r : d.wavepoints)
      if (r) live.push_back(r.Get());
  if (live.empty()) return nullptr;
  return live[size_t(rnd.Range(0, int(live.size())))];
}

float RoundTwoFocus(bool focused, fighters::AbsenceRule& absence, RoundTwoResult& result, bool& wasPaused,
                    double& lastLeave) {
  if (GameManager* gm = GameManager::Instance(); gm && gm->roundPaused) return 0;  // paused by the player
  if (!focused) {
    wasPaused = true;
    lastLeave = Device::MonotonicSeconds();
    absence.Left(lastLeave);
    result.SetTimeScale(0);
    return 0;
  }
  if (!wasPaused) return 0;
  wasPaused = false;
  result.SetTimeScale(1);
  fighters::ReturnAction r = absence.Returned(Device::MonotonicSeconds());
  switch (r.kind) {
    case fighters::ReturnAction::Kind::giveUp: result.GiveUp("away too long"); return 0;
    case fighters::ReturnAction::Kind::catchUp: return r.seconds;
    case fighters::ReturnAction::Kind::resume:
    case fighters::ReturnAction::Kind::none: return 0;
  }
  return 0;
}

Task CatchUpCr(RoundTwoResult& result, float seconds, float& moveSpeed, std::vector<Ref<NavAgent>> agents) {
  result.SetTimeScale(1 + seconds);
  moveSpeed *= seconds;
  for (const Ref<NavAgent>& a : agents)
    if (a) a->speed *= seconds;
  co_await Wait{1.0f};
  result.SetTimeScale(1);
  moveSpeed /= seconds;
  for (const Ref<NavAgent>& a : agents)
    if (a) a->speed /= seconds;
}

}  // namespace sb::game::minigames
