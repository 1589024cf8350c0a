#include "game/powerups/powerup_manager.h"

#include <algorithm>

#include "game/shell/profile.h"

namespace sb::game {

namespace {
Ref<PowerupManager>& Shared() {
  static Ref<PowerupManager> instance;
  return instance;
}
}  // namespace

const std::vector<PowerupInfo>& PowerupTable() {
  static const std::vector<PowerupInfo> table = {
      {Powerups::speedUp, "Speed Up", "Run half as fast again for a few seconds."},
      {Powerups::megaPunch, "Mega Punch", "Your next punch wins and hits three and a half times as hard."},
      {Powerups::groundHit, "Ground Hit", "A thump on the floor. Mostly for show."},
      {Powerups::pickUp, "Boxing Glove", "Your next punch hits three times as hard."},
      {Powerups::highJump, "High Jump", "Leap high over the crowd and land where you steer."},
      {Powerups::sizeUp, "Size Up", "Grow bigger, hit harder and run faster."},
  };
  return table;
}

std::string PowerupId(Powerups type) {
  for (const PowerupInfo& p : PowerupTable())
    if (p.type == type) return p.id;
  return {};
}

PowerupManager* PowerupManager::Instance() { return Shared().Get(); }

void PowerupManager::OnCreate() {
  if (!Shared()) Shared() = this;
}

void PowerupManager::OnDestroy() {
  if (Shared().Get() == this) Shared().Reset();
}

std::vector<Powerup> PowerupManager::GetAvailableList() const {
  std::vector<Powerup> out;
  Profile profile;
  for (const Powerup& p : powerups) {
    if (p.id.empty()) {
      LogWarn("powerups", "a catalogue record without an id is never available");
      continue;
    }
    if (!profile.IsPowerupUnlocked(p.id)) continue;
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  return out;
}

Object* PowerupManager::GetRandomPowerup() const {
  std::vector<Powerup> list = GetAvailableList();
  if (list.empty()) return nullptr;
  int i = Obj().GetEngine().Rand().Range(0, int(list.size()));
  return list[size_t(i)].assetPrefab.Get();
}

bool PowerupManager::IsPowerupUnlockedOfType(Powerups type) const {
  Profile profile;
  for (const Powerup& p : powerups)
    if (p.type == type && !p.id.empty() && profile.IsPowerupUnlocked(p.id)) return true;
  return false;
}

void PowerupManager::UnlockAll() const {
  Profile profile;
  for (const Powerup& p : powerups)
    if (!p.id.empty()) profile.SetPowerupUnlocked(p.id);
}

}  // namespace sb::game
