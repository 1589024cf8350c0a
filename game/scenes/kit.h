// Scene-building helpers shared by the builders: traced panels, titled texts, buttons named after
// the operation they call, and the arena's simple shapes. Each helper makes plain objects with
// the widget or shape the current engine layers offer, so the builders read as scene data.
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"

namespace sb::game::kit {

// A full-screen panel under `parent`, hidden, traced by `traceName` (the director's field name).
Object* Panel(Object* parent, const std::string& traceName, Color backdrop = Color{0, 0, 0, 0});
// A text child; with `traceName` its changes are traced.
Object* Label(Object* parent, const std::string& name, const std::string& text, float size, Vec2 anchor, Vec2 pos,
              Vec2 box, Color color = Color::White(), const std::string& traceName = "");
// A rounded button whose object is named after the operation it calls.
Object* ButtonObj(Object* parent, const std::string& name, const std::string& label, Color color, Vec2 anchor,
                  Vec2 pos, Vec2 size, std::function<void()> onClick);
// A picture (a sprite of the built-in set, tinted).
Object* Picture(Object* parent, const std::string& name, const std::string& sprite, Color color, Vec2 anchor,
                Vec2 pos, Vec2 size);
// A text field.
Object* Field(Object* parent, const std::string& name, const std::string& placeholder, Vec2 anchor, Vec2 pos,
              Vec2 size, int limit);
// The UI root.
Object* CanvasRoot(Engine& e, const std::string& name, int sortOrder);

// Presses the active button named `name` (what a click does). False when there is none.
bool Press(Engine& e, const std::string& name);

// An off-screen model stage: a camera that films whatever sits under the stage's second child
// ("Models") into a texture of texW x texH pixels, placed at `position`, far from the arenas so
// no game camera sees it. Child 0 is the camera ("StageCamera", looking along +z at the models
// `distance` ahead), child 1 the models holder. The stage starts active; hide it while its
// picture is not on screen so its camera stops drawing. A clone gets a texture of its own.
Object* ModelStage(Engine& e, const std::string& name, Vec3 position, int texW, int texH, float distance = 3.0f,
                   float fieldOfView = 35.0f);
// The same stage as a hidden template, to be cloned where it should film (each clone films into
// a texture of its own; point the pictures at the clone).
Object* ModelStageTemplate(Engine& e, const std::string& name, int texW, int texH, float distance = 3.0f,
                           float fieldOfView = 35.0f);
// A UI picture (RawImage) that shows the film of `stage` (a stage made by ModelStage or a clone
// of one); call again to point it at another stage.
Object* StagePicture(Object* parent, const std::string& name, Object* stage, Vec2 anchor, Vec2 pos, Vec2 size);
void ShowStage(Object* picture, Object* stage);

// 3D shapes: a box or a flat cylinder with a colour; solid ones get a collider.
Object* Box(Object* parent, const std::string& name, Vec3 pos, Vec3 size, Color color, bool solid);
Object* Disc(Object* parent, const std::string& name, Vec3 pos, float radius, float height, Color color);

}  // namespace sb::game::kit
