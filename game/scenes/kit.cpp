/*
 * Gives the scene builders ready-made panels, widgets and simple shapes, mostly by passing their
 * arguments to UiBuild and then fixing one shared look. The model stages work as a chain:
 * FillStage puts a camera and a models holder under a root, the camera films into its own texture,
 * and ShowStage hands that texture to a RawImage. That chain rests on child order, because
 * ShowStage looks for the camera at child 0 of the stage.
 */
#include "game/scenes/kit.h"

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace sb::game::kit {

Object* CanvasRoot(Engine& e, const std::string& name, int sortOrder) { return UiBuild::CanvasRoot(e, name, sortOrder); }

Object* Panel(Object* parent, const std::string& traceName, Color backdrop) {
  // Hidden from the start (before it is traced): the director's flow shows it.
  Object* p = UiBuild::Stretch(parent, traceName, 0);
  p->SetActive(false);
  p->SetTraceName(traceName);
  // A backdrop with zero alpha, the default, adds no Image here, so such a panel has no graphic of
  // its own to tint or to stop taps.
  if (backdrop.a > 0) p->Add<Image>()->color = backdrop;  // a modal backdrop takes the taps under it
  return p;
}

Object* Label(Object* parent, const std::string& name, const std::string& text, float size, Vec2 anchor, Vec2 pos,
              Vec2 box, Color color, const std::string& traceName) {
  Text* t = UiBuild::AddText(parent, name, text, size, color, anchor, pos, box);
  t->outline = true;
  t->outlineColor = Color{0.05f, 0.05f, 0.2f, 0.55f};
  // The outline grows with the text but never drops below 2: size 150 gives 9, while size 24 would
  // give 1.44 and gets 2.
  t->outlineWidth = std::max(2.0f, size * 0.06f);
  t->shadow = size >= 80;
  t->bestFit = true;
  // Keeps the lower bound of the fit from exceeding the asked size: size 60 may shrink to 24, size
  // 20 stays at 20.
  t->minFontSize = std::min(size, 24.0f);
  if (!traceName.empty()) t->Obj().SetTraceName(traceName);
  return t->GetObject();
}

Object* ButtonObj(Object* parent, const std::string& name, const std::string& label, Color color, Vec2 anchor,
                  Vec2 pos, Vec2 size, std::function<void()> onClick) {
  Button* b = UiBuild::AddButton(parent, name, label, color, anchor, pos, size, std::move(onClick));
  return b->GetObject();
}

Object* Picture(Object* parent, const std::string& name, const std::string& sprite, Color color, Vec2 anchor,
                Vec2 pos, Vec2 size) {
  Image* img = UiBuild::AddImage(parent, name, Sprites::Get(sprite), color, anchor, pos, size);
  img->raycastTarget = false;  // decoration: taps go to what is under it
  return img->GetObject();
}

Object* Field(Object* parent, const std::string& name, const std::string& placeholder, Vec2 anchor, Vec2 pos,
              Vec2 size, int limit) {
  return UiBuild::AddInputField(parent, name, placeholder, anchor, pos, size, limit)->GetObject();
}

bool Press(Engine& e, const std::string& name) {
  std::string reason;
  return Ui::Tap(e, name, &reason);
}

namespace {
// The stage's camera (child 0) and its models holder (child 1) under `stage`.
void FillStage(Object* stage, int texW, int texH, float distance, float fieldOfView) {
  // Must be created before the models holder, since ShowStage takes child 0 as the camera.
  Object* camObj = Create("StageCamera", stage);
  auto* cam = camObj->Add<Camera>();
  cam->clear = CameraClear::Color;
  cam->clearColor = Color{0, 0, 0, 0};  // transparent: the panel shows through around the model
  cam->fieldOfView = fieldOfView;
  cam->nearClip = 0.1f;
  // Scales with the distance so the models stay well inside the range: at distance 3 the far plane
  // is at 22.
  cam->farClip = distance * 4 + 10;
  cam->depth = -10;
  cam->SetRenderTarget(texW, texH);
  Object* models = Create("Models", stage);
  models->SetLocalPosition({0, 0, distance});
}
}  // namespace

Object* ModelStage(Engine& e, const std::string& name, Vec3 position, int texW, int texH, float distance,
                   float fieldOfView) {
  Object* stage = e.Create(name);
  stage->SetPosition(position);
  FillStage(stage, texW, texH, distance, fieldOfView);
  return stage;
}

Object* ModelStageTemplate(Engine& e, const std::string& name, int texW, int texH, float distance,
                           float fieldOfView) {
  Object* stage = e.CreateTemplate(name);
  FillStage(stage, texW, texH, distance, fieldOfView);
  return stage;
}

// Without a stage, or when its first child has no Camera, the picture's texture is cleared rather
// than left on the old film; a null picture is ignored.
void ShowStage(Object* picture, Object* stage) {
  if (!picture) return;
  auto* raw = picture->Get<RawImage>();
  Object* camObj = stage ? stage->Child(0) : nullptr;
  Camera* cam = camObj ? camObj->Get<Camera>() : nullptr;
  if (raw) raw->texture = cam ? cam->TargetTexture() : TextureHandle{};
}

Object* StagePicture(Object* parent, const std::string& name, Object* stage, Vec2 anchor, Vec2 pos, Vec2 size) {
  Object* o = UiBuild::Node(parent, name, anchor, pos, size);
  auto* raw = o->Add<RawImage>();
  raw->raycastTarget = false;
  ShowStage(o, stage);
  return o;
}

Object* Box(Object* parent, const std::string& name, Vec3 pos, Vec3 size, Color color, bool solid) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  auto* mr = o->Add<MeshRenderer>();
  // The corner radius follows the thinnest side, capped at 0.3: a 1 x 2 x 4 box gets 0.18, and a
  // thinnest side of 2 gives 0.36, cut to 0.3.
  float r = std::min({size.x, size.y, size.z}) * 0.18f;
  mr->mesh = MakeRoundedBox(size, std::min(r, 0.3f), 3);
  mr->material = MakeMaterial(color);
  // The collider takes the full size, so it ignores the rounded corners of the mesh.
  if (solid) o->Add<BoxCollider>()->SetSize(size);
  return o;
}

Object* Disc(Object* parent, const std::string& name, Vec3 pos, float radius, float height, Color color) {
  Object* o = Create(name, parent);
  o->SetLocalPosition(pos);
  auto* mr = o->Add<MeshRenderer>();
  mr->mesh = MakeCylinder(radius, height, 32);
  mr->material = MakeMaterial(color);
  return o;
}

}  // namespace sb::game::kit
