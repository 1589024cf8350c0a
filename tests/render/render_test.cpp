// Offscreen rendering read back pixel by pixel: scene, UI, clipping, screenshots, render
// targets, per-renderer colours and skinning.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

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
