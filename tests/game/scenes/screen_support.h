// What the screen tests share: a phone-sized offscreen renderer and the folder its frames go to.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace sb::game::test {

// SB_SCREENSHOT_DIR when set (the frames are kept there), otherwise a folder of this process
// under the temp folder, so runs side by side never share one; that folder is removed when the
// test process ends, so repeated runs do not fill the temp folder with pictures. Created.
inline std::string ScreenshotDir(const std::string& stem) {
  if (const char* keep = std::getenv("SB_SCREENSHOT_DIR")) {
    std::filesystem::create_directories(keep);
    return keep;
  }
  struct RemovedAtExit {
    std::vector<std::string> dirs;
    ~RemovedAtExit() {
      std::error_code ec;
      for (const std::string& d : dirs) std::filesystem::remove_all(d, ec);
    }
  };
  static RemovedAtExit made;
  std::string dir = (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  made.dirs.push_back(dir);
  return dir;
}

// Opens `renderer` offscreen at 540x960 and gives the UI that screen size. Frames are drawn only
// when the test reads them (pixels or a screenshot): the rest of the play is not drawn.
inline bool InitPhoneRenderer(Renderer& renderer, std::string* err) {
  RenderConfig cfg;
  cfg.width = 540;
  cfg.height = 960;
  cfg.offscreen = true;
  cfg.drawWhenRead = true;
  if (!renderer.Init(cfg, err)) return false;
  SetScreenSize({540, 960});
  return true;
}

// What a game scene drawn by `renderer` needs in `engine`: physics, navigation, the UI and the
// renderer itself, installed in the order the runner uses.
inline void InstallForDrawing(Engine& engine, Renderer& renderer) {
  PhysicsWorld::Install(engine);
  NavWorld::Install(engine);
  Ui::Install(engine);
  renderer.Install(engine);
}

}  // namespace sb::game::test
