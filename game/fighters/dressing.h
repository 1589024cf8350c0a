// Fighter dressing: the small components that describe an avatar to the fighter code, the name
// tag over every fighter and the rotating lobby stand.
//
//   AvatarHolder         the stock avatar templates bots draw from (on the game director's
//                        avatarHolder object)
//   AvatarComponents     on the root of a stock avatar: its carried bomb, hat holder and the
//                        mega-punch effect, which the fighter takes over when it wears it
//   AnimHolder           on the root of a downloaded avatar copy: the object with its animator
//   HatManager           the hat templates
//   NameTagSource        what a fighter tells its tag: the camera, the names a bot draws from,
//                        its indicator ring and the ring's colour now
//   PlayerNameTextScript the name tag: names the fighter (the player's display name, or a bot
//                        name other than the player's) and colours the fighter's indicator as
//                        its NameTagSource says at the end of every frame (bomb marks on the
//                        ring of a bombed fighter); a round whose fighter
//                        names itself (roundTwo) uses WriteOwnNameTag instead
//   RotateOnDrag         lets the player spin the lobby stand by dragging across the screen
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/game_types.h"

namespace sb::game {

// The templates are made when first asked for (Prefab): reading a model is the largest part of
// starting the game, and only the first (the player's) is needed before a match starts. They
// are also the holder's children (the show and the results read them so): a fighter that wears
// one makes them all first, so a match sees every one, in index order.
class AvatarHolder final : public ComponentOf<AvatarHolder> {
 public:
  std::vector<ObjRef> avatarPrefabs;  // one a stock avatar; a null entry is not made yet
  // Makes stock avatar `index` under `holder` (set by whoever builds the holder).
  Object* (*makePrefab)(Engine& e, Object* holder, int index) = nullptr;

  // Stock avatar `index`, made now if it was not yet; null when out of range.
  Object* Prefab(int index);
  // Makes the first template not made yet. False once every one is there.
  bool MakeNext();
  // Every stock avatar in index order, made now where they were not yet.
  std::vector<Object*> All();
};

class AvatarComponents final : public ComponentOf<AvatarComponents> {
 public:
  ObjRef bombGO;
  ObjRef hatGO;
  ObjRef megaPunchParticlesGO;
};

class AnimHolder final : public ComponentOf<AnimHolder> {
 public:
  ObjRef animGO;
};

class HatManager final : public ComponentOf<HatManager> {
 public:
  std::vector<ObjRef> hats;
};

// Implemented by a fighter component whose name tag the tag script writes and whose ring it
// colours (round one's fighter shows its bomb status on the ring).
class NameTagSource {
 public:
  virtual ~NameTagSource() = default;
  virtual Object* TagCamera() const = 0;                          // the camera the tag faces
  virtual const std::vector<std::string>* TagNames() const = 0;   // a bot's names, or null
  virtual Object* IndicatorRing() const = 0;                      // its first child is coloured
  virtual Color IndicatorColor() const = 0;
  // The ring's bomb marks (its second child) show exactly while this is true.
  virtual bool IndicatorBombed() const { return false; }
};

class PlayerNameTextScript final : public ComponentOf<PlayerNameTextScript> {
 public:
  bool roundTwo = false;
  ObjRef cameraToLookAt;
  bool isPlayer = false;
  GameType currentGameType = GameType::none;
  ObjRef nameTxt;  // the object carrying the tag's world text

  std::string GetPlayerName() const;
  std::string GetRandomNameFromList(const std::vector<std::string>& nmList) const;
  const std::string& Name() const { return name_; }

  void Start() override;
  void LateUpdate() override;

 private:
  void WriteName();
  std::string name_;
};

// Drag to spin, every frame: a single moving finger turns the object about its up axis by minus
// its horizontal movement, and so does the primary pointer while held (by its movement since the
// previous frame); with rotateWithSpeed each turn is scaled by the frame time and speedFactor.
// A touch screen that reports the finger as the primary pointer too turns by both steps. A drag
// over a button spins nothing, and the frame a pointer goes down turns nothing (its previous
// position is from the last drag, wherever that ended).
// Without rotateWithSpeed a drag turns degreesPerPixel a pixel and a flick keeps spinning,
// dying down by `damping` a second.
class RotateOnDrag final : public ComponentOf<RotateOnDrag> {
 public:
  Vec3 prevMousePosition;
  bool rotateWithSpeed = false;
  float speedFactor = 20;  // degrees per pixel per second when scaled
  float degreesPerPixel = 0.4f;
  float damping = 4.0f;  // how fast a flicked spin dies down, per second
  void Update() override;

 private:
  void FlickUpdate(float dt);
  float spin_ = 0;  // degrees a second
};

}  // namespace sb::game

namespace sb::game::fighters {

// For a round whose fighters name themselves: marks the fighter's tag ("NameTag") as such, turns
// it to `camera` and writes the player's display name, or for a bot a name from BotNames() other
// than the player's and not yet worn this match. Returns false (writing nothing) when the fighter has no tag.
bool WriteOwnNameTag(Object& fighter, bool isAi, Object* camera, Random& rnd, std::string* name);

// The names this match's bots wear so far (kept by the game director, so a reload starts a
// fresh list); null without a director. Both rounds draw against it, so no two bots of a match
// share a name while unused names remain.
std::vector<std::string>* MatchBotNames();

}  // namespace sb::game::fighters
