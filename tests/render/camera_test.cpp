// Camera maths without a GPU: projection to window pixels, rays back through pixels, the main
// camera choice, and the free WorldToScreen the UI's name tags use.
#include <gtest/gtest.h>

#include "engine/render/render.h"

namespace sb {
namespace {

TEST(RenderCamera, WorldToScreenAndBack) {
  Engine e{1};
  Object* o = e.Create("Cam");
  o->SetPosition({0, 5, -10});
  o->LookAt({0, 0, 0});
  Camera* cam = o->Add<Camera>();
  Vec2 view{540, 960};
  Vec2 px;
  float depth = 0;
  ASSERT_TRUE(cam->WorldToScreen({0, 0, 0}, view, &px, &depth));
  EXPECT_NEAR(px.x, 270, 0.01f);
  EXPECT_NEAR(px.y, 480, 0.01f);
  EXPECT_NEAR(depth, Vec3(0, 5, -10).Length(), 1e-3f);
  // Right of the target is right on screen; above it is up (smaller y).
  ASSERT_TRUE(cam->WorldToScreen({1, 0, 0}, view, &px, nullptr));
  EXPECT_GT(px.x, 270);
  ASSERT_TRUE(cam->WorldToScreen({0, 1, 0}, view, &px, nullptr));
  EXPECT_LT(px.y, 480);
  // Behind the camera there is no screen point.
  EXPECT_FALSE(cam->WorldToScreen({0, 10, -20}, view, &px, nullptr));

  // A pixel's ray passes through the point that projected onto it.
  Vec3 target{2, 0.5f, 3};
  ASSERT_TRUE(cam->WorldToScreen(target, view, &px, &depth));
  Vec3 origin, dir;
  cam->ScreenPointToRay(px, view, &origin, &dir);
  Vec3 toTarget = target - origin;
  EXPECT_NEAR(Dot(toTarget.Normalized(), dir), 1.0f, 1e-4f);
}

TEST(RenderCamera, MatchesTheProjectionMatrix) {
  Engine e{1};
  Object* o = e.Create("Cam");
  o->SetPosition({1, 2, -3});
  o->SetEuler({20, 15, 0});
  Camera* cam = o->Add<Camera>();
  Vec3 p{0.5f, 0.2f, 4};
  Vec2 px;
  ASSERT_TRUE(cam->WorldToScreen(p, {400, 800}, &px, nullptr));
  Vec4 clip = cam->ProjectionMatrix(0.5f) * (cam->ViewMatrix() * Vec4{p.x, p.y, p.z, 1});
  EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 400, px.x, 0.01f);
  EXPECT_NEAR((0.5f - clip.y / clip.w * 0.5f) * 800, px.y, 0.01f);
}

TEST(RenderCamera, MainCameraIsTheLowestDepthWindowCamera) {
  Engine e{1};
  EXPECT_EQ(Camera::Main(), nullptr);
  Vec2 px;
  EXPECT_FALSE(WorldToScreen({0, 0, 5}, &px, nullptr));
  Camera* a = e.Create("A")->Add<Camera>();
  a->depth = 2;
  Camera* b = e.Create("B")->Add<Camera>();
  b->depth = 1;
  Camera* panel = e.Create("Panel")->Add<Camera>();
  panel->depth = -5;
  panel->SetRenderTarget(64, 64);
  EXPECT_EQ(Camera::Main(), b);
  b->GetObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), a);
  SetScreenSize({100, 200});
  ASSERT_TRUE(WorldToScreen({0, 0, 5}, &px, nullptr));
  EXPECT_NEAR(px.x, 50, 0.01f);
  EXPECT_NEAR(px.y, 100, 0.01f);
  SetScreenSize({540, 960});
}

TEST(RenderCamera, RenderTargetTextureExistsHeadlessAndPerClone) {
  Engine e{1};
  Object* o = e.Create("PanelCam");
  Camera* c = o->Add<Camera>();
  c->SetRenderTarget(128, 96);
  TextureHandle t = c->TargetTexture();
  EXPECT_TRUE(t);
  EXPECT_EQ(t.width, 128);
  EXPECT_EQ(t.height, 96);
  EXPECT_EQ(c->TargetTexture().id, t.id);  // stable
  Object* copy = e.Clone(o);
  EXPECT_NE(copy->Get<Camera>()->TargetTexture().id, t.id);
}

}  // namespace
}  // namespace sb
