// The SDL side of the renderer: window and GL context, presenting, screenshots, and the event
// pump that turns SDL events into sb::InputEvent.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <stb_image_write.h>

#include "engine/core/core.h"
#include "engine/render/renderer_impl.h"

namespace sb {
namespace {

// The renderer installed on an engine (the window its game draws into and takes text from).
struct ActiveWindow {
  Renderer* renderer = nullptr;
};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

Key MapKey(const SDL_Keysym& k) {
  switch (k.scancode) {
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_TAB: return Key::Tab;
    default: return Key::Other;
  }
}

// Builds the device's quality ladder and starts the governor: pinned unless this is a window
// that adapts.
void SetUpQuality(Renderer::Impl& m, const RenderConfig& config) {
  m.ladder = QualityLadder(m.renderScale, m.config.shadowInterval, m.shadowSize > 0);
  bool adapt = config.adaptiveQuality;
  int level = config.qualityLevel;
  if (const char* q = std::getenv("SB_RENDER_QUALITY"); q && *q) {
    char* end = nullptr;
    long v = std::strtol(q, &end, 10);
    if (std::strcmp(q, "auto") == 0) {
      adapt = true;
    } else if (end && *end == 0 && v >= 0) {
      adapt = false;
      level = int(std::min<long>(v, 100));
    } else {
      LogWarn("render", "SB_RENDER_QUALITY='", q, "' is neither a level nor auto; ignored");
    }
  }
  m.adapts = adapt && !config.offscreen && !config.drawOnlyForScreenshots && !config.drawWhenRead;
  m.swapWaitMs = 0;
  m.drewScene = false;
  GovernorParams gp;
  if (config.frameBudgetMs > 0) {
    gp.budgetMs = config.frameBudgetMs;
  } else if (!config.offscreen) {
    // Aim for the display's refresh, but never for more than 60 frames a second.
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(m.window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      gp.budgetMs = 1000.0 / std::min(mode.refresh_rate, 60);
  }
  m.governor = QualityGovernor(int(m.ladder.size()), gp);
  m.startLevel = std::clamp(level, 0, int(m.ladder.size()) - 1);
  m.governor.Reset(m.startLevel);
  if (!m.adapts) m.governor.Pin(m.startLevel);
  m.ApplyQuality();
}

}  // namespace

void Renderer::Impl::ApplyQuality() {
  const QualityStep& q = ladder[size_t(std::clamp(governor.Level(), 0, int(ladder.size()) - 1))];
  renderScale = q.sceneScale;
  shadowInterval = q.shadowInterval;
  shadowMapOn = q.shadowMap;
  if (!shadowMapOn || simpleCasters != q.simpleCasters) shadowValid = false;
  simpleCasters = q.simpleCasters;
  lowDetail = q.lowDetail;
  cheap = q.cheapShading;
}

void Renderer::Impl::FeedGovernor(float frameSeconds) {
  // Frames with no 3D scene in the window (menus over a plain backdrop) say nothing about what
  // the scene costs: they are left out, so a menu's headroom never raises the level a match
  // then has to step down from again.
  if (!adapts || !drewScene) return;
  // The frame's own work: the time since the last frame less what the last swap spent waiting.
  double ms = double(frameSeconds) * 1000.0 - swapWaitMs;
  if (!governor.AddFrame(ms)) return;
  ApplyQuality();
  const QualityStep& q = ladder[size_t(governor.Level())];
  LogInfo("render", "quality level ", governor.Level(), " of ", governor.Levels() - 1, " (scene at ",
          int(std::lround(q.sceneScale * 100)), "%, ",
          q.shadowMap ? "shadow map every " + std::to_string(q.shadowInterval) + " frames" : std::string("blob shadows"),
          q.lowDetail ? ", low-detail fighters" : q.simpleCasters ? ", low-detail shadow casters" : "",
          q.cheapShading ? ", cheap shading" : "",
          ") after frames of ", int(std::lround(governor.DecidedOnMs() * 10)) / 10.0, " ms on average");
}

void Renderer::SetQualityLevel(int level) {
  Impl& m = *impl_;
  if (m.ladder.empty()) return;
  if (level < 0 && m.adapts) m.governor.Unpin();
  else m.governor.Pin(level < 0 ? m.startLevel : level);
  m.ApplyQuality();
}

const std::vector<QualityStep>& Renderer::QualityLevels() const { return impl_->ladder; }

// The window's size is its engine's screen size (the current engine's while the renderer has
// none yet; it is passed on when one is installed).
void Renderer::Impl::ShareScreenSize() {
  if (!context) return;
  Vec2 size{float(width), float(height)};
  if (engine) SetScreenSize(*engine, size);
  else if (Engine::HasCurrent()) SetScreenSize(Engine::Current(), size);
}

Renderer* ActiveRenderer() {
  if (!Engine::HasCurrent()) return nullptr;
  const ActiveWindow* w = Engine::Current().FindModuleState<ActiveWindow>();
  return w ? w->renderer : nullptr;
}

void StartTextInput() {
  if (Renderer* r = ActiveRenderer()) r->StartTextInput();
}
void StopTextInput() {
  if (Renderer* r = ActiveRenderer()) r->StopTextInput();
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) { impl_->self = this; }
Renderer::~Renderer() { Shutdown(); }
bool Renderer::Ready() const { return impl_->ready; }
Vec2 Renderer::Size() const { return {float(impl_->width), float(impl_->height)}; }
const RenderStats& Renderer::Stats() const { return impl_->stats; }

RenderMemory Renderer::Memory() const {
  RenderMemory m;
  CountTextures(&m);
  impl_->meshes.Count(&m);
  m.renderTargets = int(impl_->targets.size());
  return m;
}
std::string Renderer::DeviceDescription() const { return impl_->device; }

bool Renderer::Init(const RenderConfig& config, std::string* error) {
  auto fail = [&](std::string msg) {
    if (error) *error = std::move(msg);
    Shutdown();
    return false;
  };
  if (impl_->ready) return fail("the renderer is already running");
  // SDL drives one video subsystem for the process: a context already current on this thread
  // belongs to another renderer.
  if (SDL_GL_GetCurrentContext()) return fail("another renderer is already running");
  Impl& m = *impl_;
  m.config = config;
#ifdef __EMSCRIPTEN__
  m.config.gles = true;  // WebGL2 is GLES 3.0
#endif
  m.quitRequested = false;
  m.fingers.clear();
  m.width = config.width > 0 ? config.width : 540;
  m.height = config.height > 0 ? config.height : 960;

  const bool gles = m.config.gles;
#ifndef __EMSCRIPTEN__  // in the browser the page's canvas is the window
  if (config.offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  } else {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool offscreenDriver = driver && std::strcmp(driver, "offscreen") == 0;
    if (!offscreenDriver && !HasDisplay() && !(driver && *driver))
      return fail("No display is available to open a window (DISPLAY is not set); run with --headless "
                  "(add --screenshot FILE --at S for a picture), or try `make demo`.");
  }
#endif
  // Touches are real pointers of their own; no synthetic mouse from touch or touch from mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (config.offscreen ? 0 : SDL_INIT_GAMECONTROLLER);
  if (SDL_InitSubSystem(systems) != 0)
    return fail(std::string("Could not open a window: ") + SDL_GetError() +
                ". Run with --headless, or try `make demo`.");
  if (!config.offscreen) {
    const char* used = SDL_GetCurrentVideoDriver();
    if (used && std::strcmp(used, "offscreen") == 0 && !HasDisplay())
      return fail("No display is available to open a window; run with --headless, or try `make demo`.");
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  // Hidden until the first frame is drawn (see windowShown); offscreen it never shows.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (config.resizable && !config.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen && !config.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas (the whole phone screen); it is drawn at the device's pixel ratio.
  flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  m.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m.width,
                              m.height, flags);
  if (!m.window) return fail(std::string("Could not open a window: ") + SDL_GetError());
  m.context = SDL_GL_CreateContext(m.window);
  if (!m.context)
    return fail(std::string("Could not create an OpenGL ") + (gles ? "ES 3.0" : "3.3") +
                " context: " + SDL_GetError());
  SDL_GL_MakeCurrent(m.window, m.context);
  const char* missing = nullptr;
  if (!gl::Load(&SDL_GL_GetProcAddress, &missing))
    return fail(std::string("OpenGL lacks ") + (missing ? missing : "an entry point"));
  gl::SetAvailable(true);
  SDL_GL_SetSwapInterval(config.vsync && !config.offscreen ? 1 : 0);
  SDL_GL_GetDrawableSize(m.window, &m.width, &m.height);
  m.ShareScreenSize();
  SDL_StopTextInput();  // only while an input field has focus
  m.ownsVideo = true;

  const char* ver = reinterpret_cast<const char*>(gl::glGetString(GL_VERSION));
  const char* ren = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
  m.device = std::string(ver ? ver : "?") + ", " + (ren ? ren : "?");
  bool software = ren && (std::strstr(ren, "llvmpipe") || std::strstr(ren, "softpipe") || std::strstr(ren, "SwiftShader"));
  m.renderScale = config.renderScale > 0 ? Clamp(config.renderScale, 0.25f, 1.0f) : (software ? 0.75f : 1.0f);
  if (m.config.shadowMapSize < 0) m.config.shadowMapSize = software ? 512 : 1024;
  m.config.shadowMapSize = std::min(m.config.shadowMapSize, 4096);
  if (m.config.shadowInterval <= 0) m.config.shadowInterval = software ? 2 : 1;
  std::string why;
  if (!m.CreateResources(&why)) return fail("Renderer set-up failed: " + why);
  m.software = software;
  SetUpQuality(m, config);
  LogInfo("render", "OpenGL ", m.device, ", ", m.width, "x", m.height, config.offscreen ? " offscreen" : "",
          ", scene at ", int(m.renderScale * 100), "%", m.adapts ? ", adaptive quality" : "");
  m.ready = true;
  return true;
}

void Renderer::Shutdown() {
  Impl& m = *impl_;
  Uninstall();
  if (m.context) {
    m.DestroyResources();
    TexturesContextLost();
    gl::SetAvailable(false);
    SDL_GL_DeleteContext(m.context);
    m.context = nullptr;
  }
  for (auto& [id, c] : m.controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  m.controllers.clear();
  if (m.window) {
    SDL_DestroyWindow(m.window);
    m.window = nullptr;
  }
  if (m.ownsVideo) {
    m.ownsVideo = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  }
  m.ready = false;
}

void Renderer::Install(Engine& engine) {
  Impl& m = *impl_;
  if (m.renderHook && m.engine) m.engine->RemoveHook(m.renderHook);
  m.engine = &engine;
  engine.ModuleState<ActiveWindow>().renderer = this;
  m.ShareScreenSize();
  m.renderHook = engine.AddHook(Phase::Render, [this](float) {
    if (!impl_->ready || !impl_->engine) return;
    if (impl_->config.drawWhenRead && impl_->screenshotPath.empty()) {
      // Skipped until something reads it; the UI lists stay for that read. The shadow map of an
      // earlier drawn frame is stale by then.
      impl_->frameDrawn = false;
      impl_->shadowValid = false;
      return;
    }
    if ((impl_->config.drawOnlyForScreenshots && impl_->screenshotPath.empty()) || impl_->skipDrawing) {
      FrameUiDrawList(*impl_->engine).Clear();  // the frame is skipped, its UI with it
      return;
    }
    impl_->FeedGovernor(impl_->engine->GetTime().unscaledDeltaTime);
    if (!impl_->windowShown && !impl_->config.offscreen && impl_->window) {
      SDL_ShowWindow(impl_->window);
      impl_->windowShown = true;
    }
    RenderFrame(*impl_->engine);
    impl_->frameDrawn = true;
    Present();
  });
}

void Renderer::InstallEventPump(Engine& engine) {
  Impl& m = *impl_;
  if (m.inputHook && m.engine) m.engine->RemoveHook(m.inputHook);
  m.engine = &engine;
  engine.ModuleState<ActiveWindow>().renderer = this;
  m.ShareScreenSize();
  m.inputHook = engine.AddHook(Phase::Input, [this](float) { PumpEvents(); });
}

void Renderer::Uninstall() {
  Impl& m = *impl_;
  if (m.engine && Engine::HasCurrent() && &Engine::Current() == m.engine) {
    if (m.renderHook) m.engine->RemoveHook(m.renderHook);
    if (m.inputHook) m.engine->RemoveHook(m.inputHook);
    if (ActiveWindow* w = m.engine->FindModuleState<ActiveWindow>(); w && w->renderer == this) w->renderer = nullptr;
  }
  m.renderHook = m.inputHook = 0;
  m.engine = nullptr;
}

bool Renderer::WindowShown() const {
  const Impl& m = *impl_;
  return m.window && (SDL_GetWindowFlags(m.window) & SDL_WINDOW_SHOWN) != 0;
}

void Renderer::Present() {
  Impl& m = *impl_;
  if (!m.window || !m.ready) return;
  if (!m.adapts) {
    SDL_GL_SwapWindow(m.window);
    return;
  }
  // A software rasteriser does the frame's drawing when it is flushed: finish it first so the
  // swap's time is only the wait for the display.
  if (m.software) gl::glFinish();
  auto t0 = std::chrono::steady_clock::now();
  SDL_GL_SwapWindow(m.window);
  m.swapWaitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Renderer::Finish() {
  if (impl_->ready) gl::glFinish();
}

void Renderer::RenderFrame(Engine& engine) {
  if (!impl_->ready) return;
  impl_->Draw(engine);
}

void Renderer::SkipDrawing(bool skip) { impl_->skipDrawing = skip; }

void Renderer::RequestScreenshot(std::string path) { impl_->screenshotPath = std::move(path); }
bool Renderer::LastScreenshotOk() const { return impl_->screenshotOk; }

void Renderer::Impl::DrawIfRead() {
  if (!config.drawWhenRead || frameDrawn || !ready || !engine) return;
  Draw(*engine);
  frameDrawn = true;
}

bool Renderer::ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>* rgba) {
  Impl& m = *impl_;
  m.DrawIfRead();
  if (!m.ready || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m.width || y + h > m.height) return false;
  using namespace gl;
  std::vector<uint8_t> raw(size_t(w) * h * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, m.height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba->resize(raw.size());
  size_t row = size_t(w) * 4;
  for (int r = 0; r < h; ++r) std::memcpy(rgba->data() + size_t(r) * row, raw.data() + size_t(h - 1 - r) * row, row);
  return true;
}

bool Renderer::ReadTexture(TextureHandle tex, ImageData* out) {
  Impl& m = *impl_;
  m.DrawIfRead();
  auto it = m.targets.find(tex.id);
  if (!m.ready || it == m.targets.end()) return false;
  using namespace gl;
  const auto& t = it->second;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  out->width = t.w;
  out->height = t.h;
  out->rgba.resize(size_t(t.w) * t.h * 4);
  // Render targets are drawn with rows top to bottom already (see frame.cpp).
  glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, out->rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
  std::vector<uint8_t> px;
  if (!ReadPixels(0, 0, impl_->width, impl_->height, &px)) {
    if (error) *error = "nothing to read (no renderer running)";
    return false;
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the picture is opaque
  if (!stbi_write_png(path.c_str(), impl_->width, impl_->height, 4, px.data(), impl_->width * 4)) {
    if (error) *error = "could not write " + path;
    return false;
  }
  return true;
}

void Renderer::Impl::TakeScreenshot() {
  if (screenshotPath.empty() || !ready) return;
  std::string path = std::move(screenshotPath);
  screenshotPath.clear();
  std::string err;
  screenshotOk = self->SaveScreenshot(path, &err);
  if (screenshotOk) LogInfo("render", "screenshot written to ", path);
  else LogWarn("render", "screenshot failed: ", err);
}

void Renderer::StartTextInput() {
  if (impl_->ready) SDL_StartTextInput();
}
void Renderer::StopTextInput() {
  if (impl_->ready) SDL_StopTextInput();
}

bool Renderer::PumpEvents() {
  Impl& m = *impl_;
  if (!m.ready) return false;
  // Mouse positions come in window units and the screen is measured in drawable pixels: the same
  // on the desktop, more pixels than units on a high-density browser canvas.
  float sx = 1, sy = 1;
#ifdef __EMSCRIPTEN__
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m.window, &ww, &wh);
  if (ww > 0 && wh > 0) {
    sx = float(m.width) / float(ww);
    sy = float(m.height) / float(wh);
  }
#endif
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        m.quitRequested = true;
        ev.kind = InputEventKind::Quit;
        InputQueue::Push(ev);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::PointerDown : InputEventKind::PointerUp;
        ev.pointerId = 0;
        ev.position = {float(e.button.x) * sx, float(e.button.y) * sy};
        InputQueue::Push(ev);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        ev.kind = InputEventKind::PointerMove;
        ev.pointerId = 0;
        ev.position = {float(e.motion.x) * sx, float(e.motion.y) * sy};
        ev.delta = {float(e.motion.xrel) * sx, float(e.motion.yrel) * sy};
        InputQueue::Push(ev);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        ev.kind = InputEventKind::Wheel;
        ev.delta = {e.wheel.preciseX, e.wheel.preciseY};
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.delta = -ev.delta;
        {
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          ev.position = {float(mx) * sx, float(my) * sy};
        }
        InputQueue::Push(ev);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int64_t key = int64_t(e.tfinger.fingerId);
        auto it = m.fingers.find(key);
        if (it == m.fingers.end()) {
          if (e.type != SDL_FINGERDOWN) break;
          int id = 1;  // the lowest free touch pointer
          for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [k, v] : m.fingers) taken = taken || v == id;
            if (!taken) break;
          }
          it = m.fingers.emplace(key, id).first;
        }
        ev.kind = e.type == SDL_FINGERDOWN ? InputEventKind::PointerDown
                  : e.type == SDL_FINGERUP ? InputEventKind::PointerUp : InputEventKind::PointerMove;
        ev.pointerId = it->second;
        ev.position = {e.tfinger.x * float(m.width), e.tfinger.y * float(m.height)};
        ev.delta = {e.tfinger.dx * float(m.width), e.tfinger.dy * float(m.height)};
        if (e.type == SDL_FINGERUP) m.fingers.erase(it);
        InputQueue::Push(ev);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev.kind = e.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        ev.key = MapKey(e.key.keysym);
        ev.repeat = e.key.repeat != 0;
        ev.down = e.type == SDL_KEYDOWN;
        InputQueue::Push(ev);
        break;
      case SDL_TEXTINPUT:
        ev.kind = InputEventKind::TextInput;
        ev.text = e.text.text;
        InputQueue::Push(ev);
        break;
      case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) {
          LogWarn("render", "controller could not be opened: ", SDL_GetError());
          break;
        }
        int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (m.controllers.count(id)) {
          SDL_GameControllerClose(c);  // already open (added twice at start-up)
          break;
        }
        m.controllers[id] = c;
        ev.kind = InputEventKind::ControllerAdded;
        ev.controllerId = id;
        InputQueue::Push(ev);
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = m.controllers.find(e.cdevice.which);
        if (it == m.controllers.end()) break;
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        m.controllers.erase(it);
        ev.kind = InputEventKind::ControllerRemoved;
        ev.controllerId = e.cdevice.which;
        InputQueue::Push(ev);
        break;
      }
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        ev.kind = InputEventKind::ControllerAxis;
        ev.axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
        ev.value = Clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        ev.controllerId = e.caxis.which;
        InputQueue::Push(ev);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        int b = e.cbutton.button == SDL_CONTROLLER_BUTTON_A ? 0
                : e.cbutton.button == SDL_CONTROLLER_BUTTON_B ? 1
                : e.cbutton.button == SDL_CONTROLLER_BUTTON_START ? 2 : -1;
        if (b < 0) break;
        ev.kind = InputEventKind::ControllerButton;
        ev.button = b;
        ev.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        ev.controllerId = e.cbutton.which;
        InputQueue::Push(ev);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          ev.kind = InputEventKind::FocusLost;
          InputQueue::Push(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          ev.kind = InputEventKind::FocusGained;
          InputQueue::Push(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_GL_GetDrawableSize(m.window, &m.width, &m.height);
          m.ShareScreenSize();
          ev.kind = InputEventKind::WindowResized;
          ev.size = {float(m.width), float(m.height)};
          InputQueue::Push(ev);
        }
        break;
      default: break;
    }
  }
  return !m.quitRequested;
}

}  // namespace sb
