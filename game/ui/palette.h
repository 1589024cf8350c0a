// The menus' look in one place: the colours every screen shares, the anchor points the
// builders place widgets at (x, y of the parent's rect: 0 left/top, 1 right/bottom), and the
// outlined caption and the rounded button the result and reward screens are made of.
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace sb::game::look {

inline const Color kGreen = Color::Hex(0x3ccf4e);   // go on, claim, continue
inline const Color kOrange = Color::Hex(0xff9f1c);  // advert buttons
inline const Color kPink = Color::Hex(0xff4f9a);    // no thanks, close
inline const Color kGold = Color::Hex(0xffd23f);    // titles, coins
inline const Color kViolet = Color::Hex(0x3b2f8f);  // text on white cards
inline const Color kNight = Color::Hex(0x2b2d6e);   // dark cards
inline const Color kCard = Color::Hex(0xfdfbff);    // white cards

inline const Vec2 kTop{0.5f, 0};
inline const Vec2 kCenter{0.5f, 0.5f};
inline const Vec2 kBottom{0.5f, 1};
inline const Vec2 kLeft{0, 0.5f};
inline const Vec2 kRight{1, 0.5f};
inline const Vec2 kTopLeft{0, 0};
inline const Vec2 kTopRight{1, 0};
inline const Vec2 kBottomRight{1, 1};

// An outlined caption that shrinks to fit its box; with `trace` its changes are traced.
inline Object* Txt(Object* parent, const std::string& name, const std::string& text, float size, Color c, Vec2 anchor,
                   Vec2 pos, Vec2 box, const std::string& trace = "", bool outline = true) {
  Text* t = UiBuild::AddText(parent, name, text, size, c, anchor, pos, box);
  t->outline = outline;
  t->outlineWidth = 4;
  t->outlineColor = Color{0.12f, 0.05f, 0.3f, 0.7f};
  t->bestFit = true;
  t->minFontSize = size * 0.5f;
  if (!trace.empty()) t->GetObject()->SetTraceName(trace);
  return t->GetObject();
}

// A rounded button with the menus' doubled corner radius.
inline Object* Btn(Object* parent, const std::string& name, const std::string& label, Color c, Vec2 anchor, Vec2 pos,
                   Vec2 size, std::function<void()> onClick) {
  Button* b = UiBuild::AddButton(parent, name, label, c, anchor, pos, size, std::move(onClick));
  b->GetObject()->Get<Image>()->borderScale = 2;
  return b->GetObject();
}

}  // namespace sb::game::look
