/*
 * Brings a mini-game's bots in, takes them out and picks their targets, working on the director's
 * lists of handles. Since a handle can go dead at any time, each function tests it before using
 * the object.
 */
#include "game/minigames/common/bot_roster.h"

#include <algorithm>

namespace sb::game::minigames {

namespace {

Task ShowAfterCr(ObjRef bot, float delay) {
  co_await Wait{delay};
  // Tested again because the bot may have been destroyed during the wait.
  if (bot) bot->SetActive(true);
}

}  // namespace

Task BotArrivalCr(Component& owner, std::vector<ObjRef> bots, ArrivalOptions options) {
  if (options.ready) co_await WaitUntil{options.ready};
  if (options.dress)
    for (const ObjRef& b : bots)
      if (b) options.dress(b.Get());
  Random& rnd = owner.Obj().GetEngine().Rand();
  for (const ObjRef& b : bots) {
    if (!b) continue;
    float delay = rnd.Range(0.0f, options.maxDelay);
    owner.StartTask(ShowAfterCr(b, delay));
    // The delays overlap: each runs in its own task, and only their starts are a frame apart.
    co_await NextFrame();
  }
}

bool RemoveBot(MiniGameDirector& director, Object* bot) {
  auto& list = director.allBots;
  list.erase(std::remove_if(list.begin(), list.end(), [](const ObjRef& r) { return !r; }), list.end());
  if (!bot) return false;
  auto it = std::find_if(list.begin(), list.end(), [bot](const ObjRef& r) { return r.Get() == bot; });
  if (it == list.end()) return false;
  // Unlisted before it is destroyed, so a repeated call finds nothing and returns false.
  list.erase(it);
  bot->GetEngine().Destroy(bot);
  return true;
}

Object* DrawBotTarget(const MiniGameDirector& d, Random& rnd) {
  const std::vector<ObjRef>* list = rnd.Range(0.0f, 100.0f) <= 50.0f ? &d.wavepoints : &d.allBots;
  std::vector<Object*> live;
  for (const ObjRef& r : *list)
    if (r) live.push_back(r.Get());
  // Reached when the drawn list has no live entry, for example a roster whose bots are all gone.
  if (live.empty())
    for (const ObjRef& r : d.wavepoints)
      if (r) live.push_back(r.Get());
  if (live.empty()) return nullptr;
  return live[size_t(rnd.Range(0, int(live.size())))];
}

std::vector<Object*> LiveBots(const MiniGameDirector& director) {
  std::vector<Object*> out;
  for (const ObjRef& b : director.allBots)
    if (b) out.push_back(b.Get());
  return out;
}

}  // namespace sb::game::minigames
