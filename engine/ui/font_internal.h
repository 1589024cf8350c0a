// The glyph atlas as the draw pass sees it: one texture shared by every text, uploaded once a
// frame after the draw list is built.
#pragma once

#include <cstdint>

namespace sb::fontatlas {

void BeginFrame();    // starts afresh when the atlas filled up last frame
uint32_t Texture();   // creates the texture on first use
void Flush();         // uploads the glyphs added this frame
void Reset();         // drops the texture and every glyph (tests, shutdown)

}  // namespace sb::fontatlas
