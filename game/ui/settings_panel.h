// SettingsPanelController: the settings panel's three toggles (music, sound effects, vibration)
// drawn green when on and grey when off, the close button and the community chat link. The
// toggles themselves are the director's (they persist in the profile); the director asks this
// panel to refresh after every toggle. The promotion button is refreshed whenever it shows.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "game/shell/flow_seams.h"
#include "game/shell/sound_rules.h"

namespace sb::game {

class SettingsPanelController final : public ComponentOf<SettingsPanelController, SettingsPanelBase> {
 public:
  std::string greenSprite = "button";
  std::string greySprite = "button";
  Color greenColor = Color::Hex(0x3ccf4e);
  Color greyColor = Color::Hex(0x9aa0a6);
  ObjRef musicButtonImage, vibrateButtonImage, SFXButtonImage;
  ObjRef crossPromo;
  std::string communityChatLink = std::string(kDefaultCommunityChatLink);

  void OnEnable() override;
  void RefreshButtons() override;
  void CrossButton();
  void ChatWithUsButton();

  // What RefreshButtons last drew (true = green).
  bool musicOn = false, sfxOn = false, vibrateOn = false;

 private:
  void Paint(Object* img, bool on);
};

}  // namespace sb::game
