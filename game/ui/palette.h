// The menus' look in one place: the colours every screen shares and the anchor points the
// builders place widgets at (x, y of the parent's rect: 0 left/top, 1 right/bottom).
#pragma once

#include "engine/core/core.h"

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

}  // namespace sb::game::look
