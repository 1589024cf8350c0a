// Offscreen rendering read back pixel by pixel: scene, UI, clipping, screenshots, render
// targets, per-renderer colours and skinning.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include <stb_image.h>

#include "engine/render/render.h"

namespace sb {
namespace {

struct Px {
  int r, g, b, a;
};

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderConfig cfg;
    cfg.width = 160;
    cfg.height = 240;
    cfg.offscreen = true;
    std::string err;
    ASSERT_TRUE(renderer.Init(cfg, &err)) << err;
    FrameUiDrawList().Clear();
  }
  void TearDown() override { renderer.Shutdown(); }

  // A camera at z = -5 looking along +z with a plain blue clear.
  Camera* MakeCamera(Color clear = Color::Blue()) {
    Object* o = engine.Create("Camera");
    o->SetPosition({0, 0, -5});
    Camera* c = o->Add<Camera>();
    c->clear = CameraClear::Color;
    c->clearColor = clear;
    return c;
  }
  MeshRenderer* MakeCube(Vec3 pos, std::shared_ptr<MaterialData> mat) {
    Object* o = engine.Create("Cube");
    o->SetPosition(pos);
    o->SetEuler({20, 30, 0});
    auto* mr = o->Add<MeshRenderer>();
    mr->mesh = MakeBox();
    mr->material = std::move(mat);
    return mr;
  }
  void Light() {
    Object* l = engine.Create("Sun");
    l->SetEuler({50, -30, 0});
    l->Add<DirectionalLight>();
  }
  void Render() { renderer.RenderFrame(engine); }
  Px At(int x, int y) {
    std::vector<uint8_t> p;
    EXPECT_TRUE(renderer.ReadPixels(x, y, 1, 1, &p));
    if (p.size() < 4) return {0, 0, 0, 0};
    return {p[0], p[1], p[2], p[3]};
  }

  Engine engine{7};
  Renderer renderer;
};

TEST_F(RenderFixture, LitRedCubeOnBlueClear) {
  MakeCamera();
  Light();
  MakeCube({0, 0, 0}, MakeMaterial(Color::Red()));
  Render();
  Px centre = At(80, 120);
  EXPECT_GT(centre.r, 120);
  EXPECT_LT(centre.g, 60);
  EXPECT_LT(centre.b, 60);
  Px corner = At(2, 2);
  EXPECT_LT(corner.r, 10);
  EXPECT_GT(corner.b, 240);
}

}  // namespace
}  // namespace sb
namespace sb {
namespace {
TEST_F(RenderFixture, ShadowDarkensGroundUnderCaster) {
  Camera* cam = MakeCamera();
  cam->GetObject()->SetPosition({0, 10, 0});
  cam->GetObject()->SetEuler({90, 0, 0});
  Object* l = engine.Create("Sun");
  l->SetEuler({55, 0, 0});
  l->Add<DirectionalLight>()->shadowStrength = 0.8f;
  Object* g = engine.Create("Ground");
  auto* gr = g->Add<MeshRenderer>();
  gr->mesh = MakePlane(20, 20);
  gr->material = MakeMaterial(Color(0.5f, 0.5f, 0.5f));
  MeshRenderer* cube = MakeCube({3, 2, 0}, MakeMaterial(Color(0.5f, 0.5f, 0.5f)));
  cube->GetObject()->SetEuler({0, 0, 0});
  Render();
  Render();  // the second frame reuses the shadow map
  // The sun shines towards +z (up the screen): the cube's shadow lies above it on screen.
  Px open = At(30, 200);
  Px shaded = At(149, 86);
  renderer.SaveScreenshot("/tmp/shadow.png", nullptr);
  EXPECT_GT(open.r, shaded.r + 40) << open.r << " vs " << shaded.r;
}
}  // namespace
}  // namespace sb

namespace sb {
namespace {

TEST_F(RenderFixture, UiQuadCoversItsPixelsAndTexturesShow) {
  MakeCamera(Color::Black());
  UiDrawList& ui = FrameUiDrawList();
  ui.AddQuad({20, 30}, {60, 90}, {0, 0}, {1, 1}, Color::Green(), 0);
  // A 2x1 texture, red on the left and white on the right, tinted by nothing.
  ImageData img{2, 1, {255, 0, 0, 255, 255, 255, 255, 255}};
  TextureHandle tex = Textures::Create(img, false);
  ui.AddQuad({100, 100}, {140, 120}, {0, 0}, {1, 1}, Color::White(), tex.id);
  Render();
  EXPECT_TRUE(ui.Commands().empty());  // drawn and cleared
  Px in = At(40, 60), edgeIn = At(20, 30), edgeOut = At(60, 90), out = At(70, 60);
  EXPECT_EQ(in.g, 255);
  EXPECT_EQ(in.r, 0);
  EXPECT_EQ(edgeIn.g, 255);
  EXPECT_EQ(edgeOut.g, 0);
  EXPECT_EQ(out.g, 0);
  Px left = At(105, 110), right = At(135, 110);
  EXPECT_EQ(left.r, 255);
  EXPECT_EQ(left.g, 0);
  EXPECT_EQ(right.g, 255);
  Textures::Release(tex);
  EXPECT_FALSE(tex);
}

TEST_F(RenderFixture, ClipRectsClipAndNest) {
  MakeCamera(Color::Black());
  UiDrawList& ui = FrameUiDrawList();
  ui.PushClip(10, 10, 50, 50);
  ui.PushClip(30, 0, 100, 100);  // intersects to x 30..60, y 10..60
  ui.AddQuad({0, 0}, {160, 240}, {0, 0}, {1, 1}, Color::Red(), 0);
  ui.PopClip();
  ui.PopClip();
  ui.PushClip(0, 0, 0, 0);  // empty: draws nothing
  ui.AddQuad({0, 0}, {160, 240}, {0, 0}, {1, 1}, Color::Blue(), 0);
  ui.PopClip();
  Render();
  EXPECT_EQ(At(40, 30).r, 255);
  EXPECT_EQ(At(59, 59).r, 255);
  EXPECT_EQ(At(20, 30).r, 0);   // left of the inner clip
  EXPECT_EQ(At(40, 5).r, 0);    // above the outer clip
  EXPECT_EQ(At(40, 70).r, 0);   // below both
  EXPECT_EQ(At(100, 100).b, 0); // the empty clip hid the blue quad
}

TEST_F(RenderFixture, ScreenshotOfTheNextFrameIsWrittenAndDecodes) {
  std::string path = ::testing::TempDir() + "render_shot.png";
  std::remove(path.c_str());
  MakeCamera(Color::Blue());
  Light();
  MakeCube({0, 0, 0}, MakeMaterial(Color::Red()));
  renderer.Install(engine);
  renderer.RequestScreenshot(path);
  FrameUiDrawList().AddQuad({0, 0}, {10, 10}, {0, 0}, {1, 1}, Color::Green(), 0);
  engine.Frame(1.0 / 60);  // the render hook draws, shoots and presents
  EXPECT_TRUE(renderer.LastScreenshotOk());
  EXPECT_TRUE(FrameUiDrawList().Commands().empty());
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 240);
  auto px = [&](int x, int y) { return data + (size_t(y) * w + x) * 4; };
  EXPECT_GT(px(80, 120)[0], 120);  // the cube, rows top to bottom
  EXPECT_GT(px(150, 230)[2], 240);
  EXPECT_EQ(px(5, 5)[1], 255);     // the UI quad at the top-left
  EXPECT_EQ(px(5, 5)[3], 255);
  stbi_image_free(data);
  std::remove(path.c_str());
  // A path that cannot be written is reported, not crashed on.
  renderer.RequestScreenshot("/nonexistent-dir/x.png");
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(renderer.LastScreenshotOk());
}

TEST_F(RenderFixture, RenderTargetCameraFillsItsTextureAndShowsInTheUi) {
  MakeCamera(Color::Black());
  // An in-panel model: a camera far away drawing a green cube into a texture.
  Object* camObj = engine.Create("PanelCamera");
  camObj->SetPosition({100, 0, -4});
  Camera* panel = camObj->Add<Camera>();
  panel->clear = CameraClear::Color;
  panel->clearColor = Color(0, 0, 0, 0);
  panel->SetRenderTarget(64, 64);
  Light();
  MeshRenderer* cube = MakeCube({100, 0, 0}, MakeMaterial(Color::Green()));
  cube->GetObject()->SetEuler({0, 0, 0});
  TextureHandle tex = panel->TargetTexture();
  FrameUiDrawList().AddQuad({0, 0}, {64, 64}, {0, 0}, {1, 1}, Color::White(), tex.id);
  Render();
  ImageData img;
  ASSERT_TRUE(renderer.ReadTexture(tex, &img));
  ASSERT_EQ(img.width, 64);
  int green = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    if (img.rgba[i + 1] > 100 && img.rgba[i] < 60) ++green;
  EXPECT_GT(green, 200);
  EXPECT_LT(green, 64 * 64);
  EXPECT_EQ(img.rgba[3], 0);  // the clear stays transparent around the model
  EXPECT_GT(At(32, 32).g, 100);  // shown by the UI picture
  EXPECT_LT(At(100, 200).g, 10); // the main view does not see the far-away cube
  // Rows run top to bottom: a cube raised in the panel view shows in the upper half.
  cube->GetObject()->SetPosition({100, 1.2f, 0});
  FrameUiDrawList().Clear();
  Render();
  ASSERT_TRUE(renderer.ReadTexture(tex, &img));
  auto greenRow = [&](int y) {
    int n = 0;
    for (int x = 0; x < 64; ++x) n += img.rgba[(size_t(y) * 64 + x) * 4 + 1] > 100;
    return n;
  };
  EXPECT_GT(greenRow(16), 0);
  EXPECT_EQ(greenRow(60), 0);
  // Frame after frame (the UI showed the texture in between) the target keeps filling.
  for (int i = 0; i < 3; ++i) {
    FrameUiDrawList().AddQuad({0, 0}, {64, 64}, {0, 0}, {1, 1}, Color::White(), tex.id);
    Render();
  }
  ASSERT_TRUE(renderer.ReadTexture(tex, &img));
  EXPECT_GT(greenRow(16), 0);
  EXPECT_GT(At(32, 20).g, 100);
}

TEST_F(RenderFixture, PerRendererColourDoesNotLeakAndMaterialsSwap) {
  MakeCamera(Color::Black());
  Light();
  auto shared = MakeMaterial(Color::White());
  MeshRenderer* left = MakeCube({-1.2f, 0, 0}, shared);
  MeshRenderer* right = MakeCube({1.2f, 0, 0}, shared);
  left->GetObject()->SetLocalScale({0.8f, 0.8f, 0.8f});
  right->GetObject()->SetLocalScale({0.8f, 0.8f, 0.8f});
  left->SetColor(Color::Red());
  Render();
  // Screen x of each cube's centre.
  Vec2 lp, rp;
  ASSERT_TRUE(WorldToScreen({-1.2f, 0, 0}, &lp, nullptr));
  ASSERT_TRUE(WorldToScreen({1.2f, 0, 0}, &rp, nullptr));
  Px l = At(int(lp.x), int(lp.y)), r = At(int(rp.x), int(rp.y));
  EXPECT_GT(l.r, 120);
  EXPECT_LT(l.g, 60);
  EXPECT_GT(r.g, 120);  // still white
  EXPECT_GT(r.r, 120);
  EXPECT_EQ(shared->baseColor, Color::White());
  // Swapping one renderer's material changes that renderer only.
  right->material = MakeMaterial(Color::Blue());
  left->ClearColor();
  Render();
  l = At(int(lp.x), int(lp.y));
  r = At(int(rp.x), int(rp.y));
  EXPECT_GT(l.g, 120);
  EXPECT_GT(r.b, 120);
  EXPECT_LT(r.r, 60);
}

TEST_F(RenderFixture, SkinnedMeshFollowsItsBones) {
  MakeCamera(Color::Black());
  Light();
  // A box whose vertices all follow one bone.
  auto mesh = std::make_shared<MeshData>(*MakeBox({1, 1, 1}));
  mesh->joints.assign(mesh->positions.size(), {0, 0, 0, 0});
  mesh->weights.assign(mesh->positions.size(), {1, 0, 0, 0});
  Object* bone = engine.Create("Bone");
  Object* body = engine.Create("Body");
  auto* smr = body->Add<SkinnedMeshRenderer>();
  smr->mesh = mesh;
  smr->material = MakeMaterial(Color::Red());
  smr->bones = {bone};
  smr->inverseBind = {Mat4::Identity()};
  bone->SetPosition({-1.5f, 0, 0});
  Render();
  Vec2 a, b;
  ASSERT_TRUE(WorldToScreen({-1.5f, 0, 0}, &a, nullptr));
  ASSERT_TRUE(WorldToScreen({1.5f, 0, 0}, &b, nullptr));
  EXPECT_GT(At(int(a.x), int(a.y)).r, 120);
  EXPECT_LT(At(int(b.x), int(b.y)).r, 10);
  bone->SetPosition({1.5f, 0, 0});
  Render();
  EXPECT_LT(At(int(a.x), int(a.y)).r, 10);
  EXPECT_GT(At(int(b.x), int(b.y)).r, 120);
  // Hidden on a layer the camera leaves out.
  body->SetLayer(5);
  Camera::Main()->cullingMask = ~(1u << 5);
  Render();
  EXPECT_LT(At(int(b.x), int(b.y)).r, 10);
  Camera::Main()->cullingMask = ~0u;
  // Joints past the bone list hold to the last bone instead of reading other skins' matrices.
  for (auto& j : mesh->joints) j = {7, 7, 7, 7};
  smr->mesh = std::make_shared<MeshData>(*mesh);
  Render();
  EXPECT_GT(At(int(b.x), int(b.y)).r, 120);
  // An unskinned mesh on a skinned renderer draws at the renderer's object.
  smr->mesh = MakeBox();
  body->SetPosition({-1.5f, 0, 0});
  Render();
  EXPECT_GT(At(int(a.x), int(a.y)).r, 120);
}

// The sky is drawn behind everything, so where the water fills the whole view it is left out;
// it still draws as soon as any of the view reaches past the water (the horizon, a pond's edge).
TEST_F(RenderFixture, TheSkyIsLeftOutWhereTheWaterFillsTheView) {
  Object* co = engine.Create("Camera");
  Camera* cam = co->Add<Camera>();
  cam->clear = CameraClear::Sky;
  auto* sky = engine.Create("Sky")->Add<SkyDome>();
  sky->zenithColor = Color::Hex(0x1030ff);
  auto* water = engine.Create("Water")->Add<WaterSurface>();
  struct Case {
    const char* what;
    Vec3 eye, at;
    float waterSize;
  } cases[] = {
      {"looking down at the sea", {0, 12, -10}, {0, 0, 2}, 240},
      {"looking at the horizon", {0, 2, -10}, {0, 2, 20}, 240},
      {"looking down at a pond", {0, 12, -10}, {0, 0, 2}, 6},
  };
  int calls[3] = {};
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    co->SetPosition(c.eye);
    co->LookAt(c.at);
    water->size = c.waterSize;
    Render();
    calls[i] = renderer.Stats().drawCalls;
  }
  // Each view draws the water and, where it shows, the sky: nothing else.
  EXPECT_EQ(calls[1], calls[0] + 1);
  EXPECT_EQ(calls[2], calls[0] + 1);
  Px top = At(80, 2);  // the pond's view still shows the sky at its top
  EXPECT_GT(top.b, top.r + 40);
}

TEST_F(RenderFixture, WholeDemoSceneDrawsEveryKindOfThing) {
  BuildRenderDemo(engine);
  renderer.Install(engine);
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 30);
  const RenderStats& s = renderer.Stats();
  EXPECT_GT(s.drawCalls, 15);
  EXPECT_GT(s.triangles, 10000);
  EXPECT_GT(s.particles, 0);
  EXPECT_EQ(s.cameras, 1);
  // Not a flat picture: many distinct colours.
  std::vector<uint8_t> px;
  ASSERT_TRUE(renderer.ReadPixels(0, 0, 160, 240, &px));
  std::set<uint32_t> colours;
  for (size_t i = 0; i < px.size(); i += 4) colours.insert(uint32_t(px[i] >> 3) << 10 | uint32_t(px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
  EXPECT_GT(colours.size(), 200u);
}

TEST(RenderInit, GlesContextCompilesAndDrawsTheSameShaders) {
  Renderer r;
  RenderConfig cfg;
  cfg.offscreen = true;
  cfg.gles = true;
  cfg.width = 64;
  cfg.height = 64;
  std::string err;
  Engine engine{1};
  ASSERT_TRUE(r.Init(cfg, &err)) << err;
  EXPECT_NE(r.DeviceDescription().find("OpenGL ES"), std::string::npos) << r.DeviceDescription();
  // And draws with them: a lit red cube with its shadow pass, a skinned mesh and water.
  Object* cam = engine.Create("Camera");
  cam->SetPosition({0, 0, -5});
  cam->Add<Camera>()->clear = CameraClear::Color;
  Object* sun = engine.Create("Sun");
  sun->SetEuler({50, -30, 0});
  sun->Add<DirectionalLight>();
  Object* cube = engine.Create("Cube");
  auto* mr = cube->Add<MeshRenderer>();
  mr->mesh = MakeBox();
  mr->material = MakeMaterial(Color::Red());
  auto skinned = std::make_shared<MeshData>(*MakeSphere(0.3f));
  skinned->joints.assign(skinned->positions.size(), {0, 0, 0, 0});
  skinned->weights.assign(skinned->positions.size(), {1, 0, 0, 0});
  auto* smr = engine.Create("Ball")->Add<SkinnedMeshRenderer>();
  smr->mesh = skinned;
  smr->material = MakeMaterial(Color::Green());
  auto* w = engine.Create("Water")->Add<WaterSurface>();
  w->GetObject()->SetPosition({0, -2, 0});
  FrameUiDrawList().Clear();
  r.RenderFrame(engine);
  std::vector<uint8_t> px;
  ASSERT_TRUE(r.ReadPixels(32, 32, 1, 1, &px));
  EXPECT_GT(px[0], 120);
  EXPECT_LT(px[1], 60);
}

TEST(RenderInit, NoDisplayGivesAPlainSentence) {
  const char* oldDisplay = getenv("DISPLAY");
  const char* oldDriver = getenv("SDL_VIDEODRIVER");
  std::string keepDisplay = oldDisplay ? oldDisplay : "", keepDriver = oldDriver ? oldDriver : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  Renderer r;
  RenderConfig cfg;  // a window, not offscreen
  std::string err;
  EXPECT_FALSE(r.Init(cfg, &err));
  EXPECT_NE(err.find("No display"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_FALSE(r.Ready());
  if (oldDisplay) setenv("DISPLAY", keepDisplay.c_str(), 1);
  if (oldDriver) setenv("SDL_VIDEODRIVER", keepDriver.c_str(), 1);
}

TEST(RenderInit, TexturesMadeBeforeTheWindowUploadLater) {
  Engine engine{1};  // textures are an engine's
  ImageData img{1, 1, {0, 0, 255, 255}};
  TextureHandle early = Textures::Create(img);  // no context yet: an id only
  ASSERT_TRUE(early);
  Renderer r;
  RenderConfig cfg;
  cfg.offscreen = true;
  cfg.width = 32;
  cfg.height = 32;
  std::string err;
  ASSERT_TRUE(r.Init(cfg, &err)) << err;
  FrameUiDrawList().Clear();
  FrameUiDrawList().AddQuad({0, 0}, {32, 32}, {0, 0}, {1, 1}, Color::White(), early.id);
  r.RenderFrame(engine);
  std::vector<uint8_t> px;
  ASSERT_TRUE(r.ReadPixels(16, 16, 1, 1, &px));
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(px[0], 0);
  // Bad images fall back to white rather than reading past the data.
  ImageData bad{4, 4, {1, 2, 3}};
  TextureHandle white = Textures::Create(bad);
  EXPECT_TRUE(white);
  Textures::Release(early);
  Textures::Release(white);
}

// Once uploaded, a texture's picture lives in GL alone: the CPU copy goes, a read brings back
// the very bytes, and a renderer opened after the first one closed draws it the same.
TEST(RenderInit, UploadedTexturesLeaveTheCpuAndSurviveANewContext) {
  ImageData img{4, 2, {}};
  for (int i = 0; i < 8; ++i) img.rgba.insert(img.rgba.end(), {uint8_t(30 * i), uint8_t(200 - 20 * i), 77, 255});
  Engine engine{1};
  TextureHandle tex = Textures::Create(img, false);
  RenderConfig cfg;
  cfg.offscreen = true;
  cfg.width = 32;
  cfg.height = 32;
  auto drawAndRead = [&](Renderer& r) {
    FrameUiDrawList().Clear();
    FrameUiDrawList().AddQuad({0, 0}, {32, 32}, {0, 0}, {1, 1}, Color::White(), tex.id);
    r.RenderFrame(engine);
    std::vector<uint8_t> px;
    EXPECT_TRUE(r.ReadPixels(0, 0, 32, 32, &px));
    return px;
  };
  std::string err;
  std::vector<uint8_t> first;
  {
    Renderer r;
    ASSERT_TRUE(r.Init(cfg, &err)) << err;
    int64_t keptBefore = r.Memory().textureCpuBytes;
    first = drawAndRead(r);
    EXPECT_EQ(r.Memory().textureCpuBytes, keptBefore - int64_t(img.rgba.size())) << "the CPU copy is let go";
    const ImageData* back = Textures::Image(tex);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 4);
    EXPECT_EQ(back->rgba, img.rgba) << "read back exactly";
    first = drawAndRead(r);  // uploads the read copy again and lets it go
    r.Shutdown();
  }
  Renderer again;
  ASSERT_TRUE(again.Init(cfg, &err)) << err;
  EXPECT_EQ(drawAndRead(again), first);
  const ImageData* back = Textures::Image(tex);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->rgba, img.rgba);
  Textures::Release(tex);
}

// GL textures belong to the context that made them: a renderer made after another uploads the
// engine's textures again, never drawing with a name left from the first one (which the new
// context may have handed to another texture), and a second engine starts with its own table.
TEST(RenderInit, ASecondRendererUploadsTexturesAgainAndASecondEngineHasItsOwn) {
  RenderConfig cfg;
  cfg.offscreen = true;
  cfg.width = 32;
  cfg.height = 32;
  std::string err;
  auto centre = [](Engine& engine, Renderer& r, TextureHandle t) {
    FrameUiDrawList().Clear();
    FrameUiDrawList().AddQuad({0, 0}, {32, 32}, {0, 0}, {1, 1}, Color::White(), t.id);
    r.RenderFrame(engine);
    std::vector<uint8_t> px;
    EXPECT_TRUE(r.ReadPixels(16, 16, 1, 1, &px));
    px.resize(4);
    return px;
  };
  const std::vector<uint8_t> red{255, 0, 0, 255}, green{0, 255, 0, 255};
  uint32_t firstEngineRed = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first engine" : "second engine");
    Engine engine{1};
    TextureHandle redTex = Textures::Create(ImageData{1, 1, red});
    EXPECT_NE(redTex.id, firstEngineRed) << "a texture id of the first engine was given again";
    if (round == 0) firstEngineRed = redTex.id;
    else EXPECT_EQ(Textures::Image(TextureHandle{firstEngineRed, 1, 1}), nullptr) << "the first engine's texture is still here";
    {
      Renderer first;
      ASSERT_TRUE(first.Init(cfg, &err)) << err;
      EXPECT_EQ(centre(engine, first, redTex), red);
    }
    TextureHandle greenTex = Textures::Create(ImageData{1, 1, green});
    Renderer second;
    ASSERT_TRUE(second.Init(cfg, &err)) << err;
    EXPECT_EQ(centre(engine, second, greenTex), green);  // takes the new context's first names
    EXPECT_EQ(centre(engine, second, redTex), red);
    EXPECT_EQ(centre(engine, second, BuiltinTextures::Square())[0], 255);
  }
}

TEST(RenderInit, TexturesDrawnOnFirstUseWaitForTheirUploadOrARead) {
  Engine engine{1};  // textures are an engine's
  int draws = 0;
  TextureHandle lazy = Textures::CreateOnFirstUse(1, 1, [&] {
    ++draws;
    return ImageData{1, 1, {0, 255, 0, 255}};
  });
  ASSERT_TRUE(lazy);
  EXPECT_EQ(lazy.width, 1);
  EXPECT_EQ(draws, 0) << "nothing drawn when made";
  Renderer r;
  RenderConfig cfg;
  cfg.offscreen = true;
  cfg.width = 32;
  cfg.height = 32;
  std::string err;
  ASSERT_TRUE(r.Init(cfg, &err)) << err;
  EXPECT_EQ(draws, 0);
  for (int frame = 0; frame < 2; ++frame) {
    FrameUiDrawList().Clear();
    FrameUiDrawList().AddQuad({0, 0}, {32, 32}, {0, 0}, {1, 1}, Color::White(), lazy.id);
    r.RenderFrame(engine);
  }
  std::vector<uint8_t> px;
  ASSERT_TRUE(r.ReadPixels(16, 16, 1, 1, &px));
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[0], 0);
  const ImageData* img = Textures::Image(lazy);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->rgba[1], 255);
  EXPECT_EQ(draws, 1) << "drawn once and kept";

  // Read before any upload; a picture of the wrong size reads as white.
  TextureHandle wrong = Textures::CreateOnFirstUse(4, 4, [] { return ImageData{2, 2, std::vector<uint8_t>(16, 9)}; });
  img = Textures::Image(wrong);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
  EXPECT_EQ(Textures::Image(TextureHandle{}), nullptr);
  const TextureHandle released = lazy;
  Textures::Release(lazy);
  Textures::Release(wrong);
  EXPECT_EQ(Textures::Image(released), nullptr);
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

TEST_F(RenderFixture, BlobShadowDarkensTheGroundAndFadesWithHeight) {
  Camera* cam = MakeCamera(Color::White());
  cam->GetObject()->SetPosition({0, 6, 0});
  cam->GetObject()->SetEuler({90, 0, 0});
  Object* g = engine.Create("Ground");
  auto* gr = g->Add<MeshRenderer>();
  gr->mesh = MakePlane(20, 20);
  gr->material = [] { auto m = MakeMaterial(Color::White()); m->unlit = true; return m; }();
  Object* fighter = engine.Create("Fighter");
  auto* blob = fighter->Add<BlobShadow>();
  blob->opacity = 0.8f;
  Render();
  int under = At(80, 120).r;
  EXPECT_LT(under, 150);
  EXPECT_GT(At(10, 10).r, 240);
  fighter->SetPosition({0, 3, 0});  // jumping: lighter
  Render();
  EXPECT_GT(At(80, 120).r, under + 20);
  fighter->SetPosition({0, -2, 0});  // in the water: gone
  Render();
  EXPECT_GT(At(80, 120).r, 240);
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

TEST_F(RenderFixture, MaterialTextureEmissiveUnlitAndTransparency) {
  MakeCamera(Color::Black());
  // No light at all: only ambient reaches a lit surface, so emissive and unlit stand out.
  struct Case {
    const char* name;
    std::function<void(MaterialData&)> set;
    std::function<void(Px)> check;
  };
  const Case cases[] = {
      {"texture tints the base colour",
       [](MaterialData& m) {
         m.unlit = true;
         m.baseTexture = std::make_shared<ImageData>(ImageData{1, 1, {0, 0, 255, 255}});
       },
       [](Px p) { EXPECT_GT(p.b, 240); EXPECT_LT(p.r, 10); }},
      {"unlit shows the colour as written",
       [](MaterialData& m) { m.unlit = true; m.baseColor = Color(0.5f, 0.25f, 1.0f); },
       [](Px p) { EXPECT_NEAR(p.r, 128, 3); EXPECT_NEAR(p.g, 64, 3); EXPECT_NEAR(p.b, 255, 1); }},
      {"emissive glows without light",
       [](MaterialData& m) { m.baseColor = Color::Black(); m.emissive = Color::Green(); },
       [](Px p) { EXPECT_GT(p.g, 240); EXPECT_LT(p.r, 30); }},
      {"transparent blends over what is behind",
       [](MaterialData& m) { m.unlit = true; m.transparent = true; m.baseColor = Color(1, 1, 1, 0.5f); },
       [](Px p) { EXPECT_NEAR(p.r, 128, 6); }},
  };
  Object* o = engine.Create("Shape");
  auto* mr = o->Add<MeshRenderer>();
  mr->mesh = MakeBox({2, 2, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = std::make_shared<MaterialData>();
    c.set(*m);
    mr->material = m;
    Render();
    c.check(At(80, 120));
  }
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

TEST(RenderInit, DrawOnlyForScreenshotsSkipsOtherFrames) {
  Engine engine{1};
  Renderer r;
  RenderConfig cfg;
  cfg.offscreen = true;
  cfg.width = 32;
  cfg.height = 32;
  cfg.drawOnlyForScreenshots = true;
  std::string err;
  ASSERT_TRUE(r.Init(cfg, &err)) << err;
  Object* cam = engine.Create("Camera");
  cam->Add<Camera>()->clear = CameraClear::Color;
  r.Install(engine);
  FrameUiDrawList().AddQuad({0, 0}, {4, 4}, {0, 0}, {1, 1}, Color::Red(), 0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(r.Stats().cameras, 0);  // nothing drawn
  EXPECT_TRUE(FrameUiDrawList().Commands().empty());  // but the UI list does not pile up
  std::string path = ::testing::TempDir() + "only_shot.png";
  r.RequestScreenshot(path);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(r.Stats().cameras, 1);
  EXPECT_TRUE(r.LastScreenshotOk());
  std::remove(path.c_str());
}

// Drawn when read: frames pass undrawn, and a read draws the scene as it stands then, with the UI
// lists of the frame that just ran; a second read of the same frame does not draw again.
TEST(RenderInit, DrawWhenReadDrawsTheFrameThatIsRead) {
  Engine engine{1};
  Renderer r;
  RenderConfig cfg;
  cfg.offscreen = true;
  cfg.width = 32;
  cfg.height = 32;
  cfg.drawWhenRead = true;
  std::string err;
  ASSERT_TRUE(r.Init(cfg, &err)) << err;
  Object* camObj = engine.Create("Camera");
  Camera* cam = camObj->Add<Camera>();
  cam->clear = CameraClear::Color;
  cam->clearColor = Color::Blue();
  r.Install(engine);
  auto pixel = [&](int x, int y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(r.ReadPixels(x, y, 1, 1, &px));
    return px.size() == 4 ? std::array<int, 3>{px[0], px[1], px[2]} : std::array<int, 3>{};
  };
  for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(r.Stats().cameras, 0) << "nothing drawn while nobody looks";
  cam->clearColor = Color::Green();
  FrameUiDrawList().AddQuad({0, 0}, {4, 4}, {0, 0}, {1, 1}, Color::Red(), 0);  // this frame's UI
  EXPECT_EQ(pixel(20, 20), (std::array<int, 3>{0, 255, 0})) << "the scene as it is now";
  EXPECT_EQ(pixel(1, 1), (std::array<int, 3>{255, 0, 0})) << "with the frame's UI";
  EXPECT_EQ(r.Stats().cameras, 1);
  cam->clearColor = Color::Blue();
  EXPECT_EQ(pixel(20, 20), (std::array<int, 3>{0, 255, 0})) << "one frame is drawn once";
  engine.Frame(1.0 / 60);
  EXPECT_EQ(pixel(20, 20), (std::array<int, 3>{0, 0, 255})) << "the next frame is drawn afresh";
  std::string path = ::testing::TempDir() + "read_shot.png";
  EXPECT_TRUE(r.SaveScreenshot(path, &err)) << err;
  std::remove(path.c_str());
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

// A window stays hidden while the game starts up and shows with its first drawn frame, which is
// on screen at once (here the camera's clear colour, never an empty black window). Offscreen
// renderers never show. The window case needs a display (run under xvfb-run to see it).
TEST(RendererWindow, ShowsWithItsFirstDrawnFrame) {
  for (bool offscreen : {true, false}) {
    SCOPED_TRACE(offscreen ? "offscreen" : "window");
    const char* display = std::getenv("DISPLAY");
    if (!offscreen && !(display && *display)) GTEST_SKIP() << "no display for the window case";
    if (!offscreen) unsetenv("SDL_VIDEODRIVER");  // the offscreen renderer set it; a window wants X
    Engine engine(1);
    Renderer r;
    RenderConfig cfg;
    cfg.width = 96;
    cfg.height = 160;
    cfg.offscreen = offscreen;
    std::string err;
    ASSERT_TRUE(r.Init(cfg, &err)) << err;
    Object* o = engine.Create("Camera");
    Camera* cam = o->Add<Camera>();
    cam->clear = CameraClear::Color;
    cam->clearColor = Color::Hex(0x2aa9f5);
    EXPECT_FALSE(r.WindowShown());
    r.Install(engine);
    EXPECT_FALSE(r.WindowShown());  // nothing drawn yet
    engine.Frame(1.0 / 60);
    EXPECT_EQ(r.WindowShown(), !offscreen);
    std::vector<uint8_t> px;
    ASSERT_TRUE(r.ReadPixels(48, 80, 1, 1, &px));
    EXPECT_NEAR(px[0], 0x2a, 3);
    EXPECT_NEAR(px[2], 0xf5, 3);
    r.Shutdown();
  }
}

}  // namespace
}  // namespace sb
