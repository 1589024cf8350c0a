// Text: DejaVu faces through stb_truetype, a glyph atlas rasterised at the size each text is
// shown at (crisp at any window size), line breaking, and the styled draw with outline and shadow.
//
// The font files come from the system font package, found at run time; $SB_FONT_DIR overrides the
// folder. When they are missing one clear error is logged, layout goes on with rough metrics and
// text simply does not draw.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/ui/files.h"
#include "engine/ui/font_internal.h"
#include "engine/ui/ui.h"
#include "engine/ui/utf8.h"

namespace sb {
namespace {

// Texels per side: the coverage takes 1 MiB, and each upload builds a 4 MiB RGBA picture from it.
constexpr int kAtlasSize = 1024;
// Empty texels kept around each glyph, so that filtered sampling at its edge does not pick up a
// neighbour.
constexpr int kPad = 1;

// One loaded font file with its lookups. stbtt_fontinfo points into data, so data must stay alive
// and unchanged once info is set up. Metrics are in em: multiply them by a font size to get
// lengths.
struct Face {
  bool tried = false;
  bool ok = false;
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  float ascent = 0.8f, descent = -0.2f, lineGap = 0;  // in em
  float emScale = 1;                                  // font units -> em
  std::unordered_map<uint32_t, int> glyphIndex;
  std::unordered_map<uint32_t, float> advance;  // em
};

// A placed bitmap in the atlas. ok stays false for characters with nothing to draw, such as a
// space; callers skip the quad but still advance the pen.
struct Glyph {
  bool ok = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen on the baseline, y down
  Vec2 uv0, uv1;
};

// The glyph atlas keeps only coverage, one byte a texel (a quarter of an RGBA copy); the texture
// gets the white-with-alpha picture the UI shader samples, made at upload.
struct Atlas {
  // Empty until EnsureAtlas allocates it, which is also how that function knows whether there is
  // work to do.
  std::vector<uint8_t> alpha;
  TextureHandle texture;
  // Glyphs are packed left to right in rows. The pen is the top left corner of the next glyph, and
  // rowH is the tallest glyph in the current row, which decides where the next row starts.
  int penX = kPad, penY = kPad, rowH = 0;
  bool dirty = false;
  // Set by GetGlyph when a glyph finds no room and acted on only in BeginFrame, because glyph
  // pointers and texture coordinates already handed out must hold until the frame ends.
  bool full = false;
  std::unordered_map<uint64_t, Glyph> glyphs;
};

// The two faces: the font files, read once, and the metrics looked up in them (a cache of what
// the files say, the same for every engine).
Face g_faces[2];

// The glyph atlas is the current engine's, as its texture is.
Atlas& CurrentAtlas() { return Engine::Current().ModuleState<Atlas>(); }

std::string FontDir() {
  std::string d = uifiles::Env("SB_FONT_DIR");
  return d.empty() ? std::string("/usr/share/fonts/truetype/dejavu") : d;
}

const char* FileName(FontStyle s) { return s == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

Face& GetFace(FontStyle style) {
  Face& f = g_faces[style == FontStyle::Bold ? 0 : 1];
  if (f.tried) return f;
  // Set before loading, so a missing or broken font is read and logged once and later calls return
  // the face with ok still false.
  f.tried = true;
  std::string path = FontDir() + "/" + FileName(style);
  if (!uifiles::ReadBytes(path, &f.data) || f.data.empty()) {
    LogError("ui", "font file not found: ", path,
             " (install the fonts-dejavu-core package, or point SB_FONT_DIR at a folder holding ",
             FileName(style), "); text will not be drawn");
    return f;
  }
  if (!stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) {
    LogError("ui", "font file is not a usable TrueType font: ", path, "; text will not be drawn");
    return f;
  }
  f.ok = true;
  // One over the font's units per em: with 2048 units, an advance of 1024 becomes 0.5 em. The
  // descent below comes out negative, which is why line heights subtract it.
  f.emScale = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
  int a, d, g;
  stbtt_GetFontVMetrics(&f.info, &a, &d, &g);
  f.ascent = float(a) * f.emScale;
  f.descent = float(d) * f.emScale;
  f.lineGap = float(g) * f.emScale;
  return f;
}

// Characters the font lacks give index 0, its missing-glyph shape, and that answer is cached too.
// Call it only for a face that is ok.
int GlyphIndex(Face& f, uint32_t cp) {
  auto it = f.glyphIndex.find(cp);
  if (it != f.glyphIndex.end()) return it->second;
  int gi = stbtt_FindGlyphIndex(&f.info, int(cp));
  f.glyphIndex[cp] = gi;
  return gi;
}

float AdvanceEm(Face& f, uint32_t cp) {
  // Rough widths let layout and measuring go on without a font.
  if (!f.ok) return cp == ' ' ? 0.32f : 0.6f;
  auto it = f.advance.find(cp);
  if (it != f.advance.end()) return it->second;
  int adv, lsb;
  stbtt_GetGlyphHMetrics(&f.info, GlyphIndex(f, cp), &adv, &lsb);
  float v = float(adv) * f.emScale;
  f.advance[cp] = v;
  return v;
}

// Kerning between a and the b that follows. Callers pass 0 for a at the start of a line, where
// there is no earlier character.
float KernEm(Face& f, uint32_t a, uint32_t b) {
  if (!f.ok || a == 0) return 0;
  return float(stbtt_GetGlyphKernAdvance(&f.info, GlyphIndex(f, a), GlyphIndex(f, b))) * f.emScale;
}

// Raster sizes are rounded so that scale animations reuse a handful of sizes.
int QuantizePixels(float px) {
  int p = int(std::lround(px));
  // Steps widen with size: 2 above 24, 4 above 48, 8 above 96. So 25 becomes 26, 50 becomes 52 and
  // 100 becomes 104.
  if (p > 96) p = (p + 4) / 8 * 8;
  else if (p > 48) p = (p + 2) / 4 * 4;
  else if (p > 24) p = (p + 1) / 2 * 2;
  // Text shown larger than 256 pixels is stretched from the 256 raster; DrawTextBlock divides by
  // the size chosen here, so the layout keeps its true size.
  return std::clamp(p, 4, 256);
}

void EnsureAtlas() {
  Atlas& atlas = CurrentAtlas();
  if (!atlas.alpha.empty()) return;
  atlas.alpha.assign(size_t(kAtlasSize) * kAtlasSize, 0);
  atlas.dirty = true;
}

// The atlas as the texture holds it: white, with the coverage as alpha.
ImageData AtlasPicture() {
  const Atlas& atlas = CurrentAtlas();
  // Everything starts at 255, so the loop has to write only the alpha byte of each texel.
  ImageData img{kAtlasSize, kAtlasSize, std::vector<uint8_t>(atlas.alpha.size() * 4, 255)};
  for (size_t i = 0; i < atlas.alpha.size(); ++i) img.rgba[i * 4 + 3] = atlas.alpha[i];
  return img;
}

// Finds or rasterises one glyph at px pixels per em. The reference points into the glyph map,
// whose elements stay put when others are inserted, so it holds until BeginFrame or Reset clears
// the atlas.
const Glyph& GetGlyph(FontStyle style, uint32_t cp, int px) {
  Atlas& atlas = CurrentAtlas();
  static const Glyph kNone;
  Face& f = GetFace(style);
  if (!f.ok) return kNone;
  // The code point fills the low 32 bits, the pixel size starts at bit 32 and bit 60 marks bold,
  // so the parts cannot overlap.
  uint64_t key = (uint64_t(style == FontStyle::Bold) << 60) | (uint64_t(px) << 32) | cp;
  auto it = atlas.glyphs.find(key);
  if (it != atlas.glyphs.end()) return it->second;
  EnsureAtlas();
  Glyph g;
  int gi = GlyphIndex(f, cp);
  float scale = stbtt_ScaleForMappingEmToPixels(&f.info, float(px));
  int x0, y0, x1, y1;
  // The box is relative to the pen on the baseline with y down, so y0 is negative for the part
  // above the baseline.
  stbtt_GetGlyphBitmapBox(&f.info, gi, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    // Start a new row when the glyph and its padding would pass the right edge: at penX 1000 a
    // glyph 30 wide needs 1031, more than 1024.
    if (atlas.penX + w + kPad > kAtlasSize) {
      atlas.penX = kPad;
      atlas.penY += atlas.rowH + kPad;
      atlas.rowH = 0;
    }
    if (atlas.penY + h + kPad > kAtlasSize || w + 2 * kPad > kAtlasSize) {
      // Nothing is cached for this glyph, so it is missing for now and is tried again once the
      // atlas has been emptied.
      atlas.full = true;  // cleared at the start of the next frame
      return kNone;
    }
    std::vector<uint8_t> bmp(size_t(w) * size_t(h));
    stbtt_MakeGlyphBitmap(&f.info, bmp.data(), w, h, w, scale, scale, gi);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        atlas.alpha[size_t(atlas.penY + y) * kAtlasSize + size_t(atlas.penX + x)] =
            bmp[size_t(y) * size_t(w) + size_t(x)];
    g.ok = true;
    g.x0 = float(x0);
    g.y0 = float(y0);
    g.x1 = float(x1);
    g.y1 = float(y1);
    g.uv0 = {float(atlas.penX) / kAtlasSize, float(atlas.penY) / kAtlasSize};
    g.uv1 = {float(atlas.penX + w) / kAtlasSize, float(atlas.penY + h) / kAtlasSize};
    atlas.penX += w + kPad;
    atlas.rowH = std::max(atlas.rowH, h);
    atlas.dirty = true;
  }
  // Blank glyphs are stored as well, with ok false, so their box is not worked out again.
  return atlas.glyphs.emplace(key, g).first->second;
}

}  // namespace

namespace fontatlas {

// Must run before the frame's text is drawn: clearing the map invalidates each Glyph pointer taken
// from it. The texture object is kept, and the dirty flag makes Flush upload the new contents.
void BeginFrame() {
  Atlas& atlas = CurrentAtlas();
  if (!atlas.full) return;
  // Too many sizes this session: start the atlas afresh (this frame re-rasterises what it shows).
  atlas.glyphs.clear();
  std::fill(atlas.alpha.begin(), atlas.alpha.end(), uint8_t(0));
  atlas.penX = atlas.penY = kPad;
  atlas.rowH = 0;
  atlas.full = false;
  atlas.dirty = true;
}

// Creates the texture on first use from the coverage gathered so far, hence the cleared flag.
// Glyphs added later only set dirty and reach the texture through Flush.
uint32_t Texture() {
  Atlas& atlas = CurrentAtlas();
  EnsureAtlas();
  if (!atlas.texture) {
    atlas.texture = Textures::Create(AtlasPicture(), true);
    atlas.dirty = false;
  }
  return atlas.texture.id;
}

// Uploads the whole picture at most once per call, however many glyphs were added. Dropping the
// flag without a texture loses nothing, as Texture builds its first picture from the current
// coverage.
void Flush() {
  Atlas& atlas = CurrentAtlas();
  if (atlas.dirty && atlas.texture) Textures::Update(atlas.texture, AtlasPicture());
  atlas.dirty = false;
}

// Releases the texture before the handle is overwritten. The fresh Atlas has no coverage buffer,
// so the next use allocates one and rasterises again.
void Reset() {
  Atlas& atlas = CurrentAtlas();
  if (atlas.texture) Textures::Release(atlas.texture);
  atlas = Atlas{};
}

}  // namespace fontatlas

// Loads the faces if they have not been tried yet. When bold fails, the regular face is not looked
// at.
bool FontsAvailable() { return GetFace(FontStyle::Bold).ok && GetFace(FontStyle::Regular).ok; }

// Width of the first line only, in the units of size. Trailing spaces are left out because wEnd
// moves only on other characters; CaretPosition adds them back itself.
float MeasureText(std::string_view text, FontStyle style, float size) {
  Face& f = GetFace(style);
  float w = 0, wEnd = 0;
  uint32_t prev = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = utf8::Next(text, i);
    if (cp == '\n') break;
    w += (AdvanceEm(f, cp) + KernEm(f, prev, cp)) * size;
    if (cp != ' ') wEnd = w;
    prev = cp;
  }
  return wEnd;
}

// Greedy line breaking. Lines are byte ranges into text, so they are useful only with the same
// string. A maxWidth of zero or less breaks only at newlines.
TextLayout LayoutText(std::string_view text, FontStyle style, float size, float maxWidth,
                      float lineSpacing) {
  Face& f = GetFace(style);
  TextLayout out;
  out.lineHeight = (f.ascent - f.descent + f.lineGap) * size * lineSpacing;
  out.ascent = f.ascent * size;
  size_t pstart = 0;
  // Running up to and including text.size() gives an empty text one empty line, and a text ending
  // in a newline an extra empty last line. Callers rely on there being at least one line.
  while (pstart <= text.size()) {
    size_t pend = text.find('\n', pstart);
    if (pend == std::string_view::npos) pend = text.size();
    size_t lineStart = pstart;
    size_t i = pstart;
    float w = 0, wEnd = 0;
    size_t breakAt = std::string_view::npos;
    float breakWidth = 0;
    uint32_t prev = 0;
    bool prevSpace = false;
    while (i < pend) {
      size_t ci = i;
      uint32_t cp = utf8::Next(text, i);
      float adv = (AdvanceEm(f, cp) + KernEm(f, prev, cp)) * size;
      if (cp == ' ') {
        // Remember the first space of a run and the width before it. A space at the very start of
        // a line is no candidate, since breaking there would leave an empty line.
        if (!prevSpace && ci > lineStart) {
          breakAt = ci;
          breakWidth = wEnd;
        }
        prevSpace = true;
        w += adv;
        prev = cp;
        continue;
      }
      prevSpace = false;
      // The small tolerance keeps rounding from wrapping text that fits exactly, and ci >
      // lineStart leaves at least one character on each line, so the loop always moves on. With
      // letters 10 wide, spaces 5 and a limit of 30, "aa bb" reaches 35 at the first b: the line
      // ends after "aa" with width 20 and the next starts at "bb".
      if (maxWidth > 0 && w + adv > maxWidth + 1e-3f && ci > lineStart) {
        if (breakAt != std::string_view::npos) {
          out.lines.push_back({lineStart, breakAt, breakWidth});
          size_t j = breakAt;
          while (j < pend && text[j] == ' ') ++j;
          // Going back to just after the spaces means that characters already read past the break
          // are measured again as part of the new line.
          lineStart = i = j;
        } else {
          // One word wider than the line: break it between characters.
          out.lines.push_back({lineStart, ci, wEnd});
          lineStart = i = ci;
        }
        w = wEnd = 0;
        // No kerning against the last character of the line before.
        prev = 0;
        breakAt = std::string_view::npos;
        continue;
      }
      w += adv;
      wEnd = w;
      prev = cp;
    }
    out.lines.push_back({lineStart, pend, wEnd});
    if (pend >= text.size()) break;
    pstart = pend + 1;
  }
  for (auto& l : out.lines) out.width = std::max(out.width, l.width);
  out.height = out.lineHeight * float(out.lines.size());
  return out;
}

namespace {

// Points into the atlas's glyph map; DrawTextBlock collects these first so that its passes can
// reuse them.
struct PlacedGlyph {
  const Glyph* g;
  Vec2 pen;  // canvas units, on the baseline
};

// Draws all the glyphs once, moved by off and in one colour. Dividing by k turns raster pixels
// into canvas units.
void EmitPass(const UiDrawContext& ctx, const std::vector<PlacedGlyph>& glyphs, float k, Vec2 off,
              Color c, uint32_t tex) {
  if (c.a <= 0) return;
  const Affine2& m = ctx.toWindow;
  bool axisAligned = m.b == 0 && m.c == 0;
  for (const PlacedGlyph& pg : glyphs) {
    const Glyph& g = *pg.g;
    UiRect q{pg.pen.x + off.x + g.x0 / k, pg.pen.y + off.y + g.y0 / k, (g.x1 - g.x0) / k, (g.y1 - g.y0) / k};
    if (axisAligned) {
      // Whole pixels keep small text sharp.
      Vec2 p0 = m.Apply(q.Min()), p1 = m.Apply(q.Max());
      Vec2 a{std::round(p0.x), std::round(p0.y)};
      // The size is rounded apart from the position, so a glyph keeps its pixel size wherever it
      // lands. From 10.4 to 15.6 it covers 10 to 15; rounding both ends would stretch it to 16.
      Vec2 b{a.x + std::round(p1.x - p0.x), a.y + std::round(p1.y - p0.y)};
      ctx.list->AddQuad(a, b, g.uv0, g.uv1, c, tex);
    } else {
      ctx.Quad(q, g.uv0, g.uv1, c, tex);
    }
  }
}

}  // namespace

void DrawTextBlock(const UiDrawContext& ctx, std::string_view text, const TextStyle& st,
                   const UiRect& rect, bool wrap) {
  if (text.empty() || st.fontSize <= 0) return;
  Face& f = GetFace(st.style);
  if (!f.ok) return;
  // Wrapping is switched off by passing a width of 0; Layout and the best-fit search do the same,
  // so all three agree on the lines.
  TextLayout lay = LayoutText(text, st.style, st.fontSize, wrap ? rect.w : 0, st.lineSpacing);
  // Rasterise at the size seen on screen. Font size 20 at pixelScale 2 gives px 40 and k 2, so a
  // bitmap 24 pixels wide covers 12 canvas units.
  int px = QuantizePixels(st.fontSize * std::max(ctx.pixelScale, 1e-3f));
  float k = float(px) / st.fontSize;  // raster pixels per canvas unit
  // Alignment values run row by row, three to a row: 5 gives column 2 and row 1, which is right
  // and middle.
  int col = int(st.alignment) % 3, row = int(st.alignment) / 3;
  // Takes the extra spacing below the last line out of the height, so that it does not shift
  // centred or bottom text. Two lines of 30 with glyph height 24 count as 54, not 60.
  float contentH = lay.height - (lay.lineHeight - (f.ascent - f.descent) * st.fontSize);
  float top = row == 0 ? rect.y : row == 1 ? rect.y + (rect.h - contentH) * 0.5f : rect.y + rect.h - contentH;
  std::vector<PlacedGlyph> glyphs;
  glyphs.reserve(text.size());
  for (size_t li = 0; li < lay.lines.size(); ++li) {
    const TextLine& line = lay.lines[li];
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.w - line.width) * 0.5f : rect.x + rect.w - line.width;
    float baseline = top + lay.ascent + lay.lineHeight * float(li);
    uint32_t prev = 0;
    for (size_t i = line.begin; i < line.end;) {
      uint32_t cp = utf8::Next(text, i);
      x += KernEm(f, prev, cp) * st.fontSize;
      const Glyph& g = GetGlyph(st.style, cp, px);
      // Blank or unplaced glyphs draw nothing, but the pen still advances below.
      if (g.ok) glyphs.push_back({&g, {x, baseline}});
      x += AdvanceEm(f, cp) * st.fontSize;
      prev = cp;
    }
  }
  if (glyphs.empty()) return;
  // Asked for after the glyphs are rasterised, so a texture created here already holds them.
  uint32_t tex = fontatlas::Texture();
  auto alphaOf = [&](Color c) { c.a *= ctx.alpha; return c; };
  // Back to front: shadow, then outline, then the face on top.
  if (st.shadow) EmitPass(ctx, glyphs, k, st.shadowOffset, alphaOf(st.shadowColor), tex);
  if (st.outline && st.outlineWidth > 0) {
    // The outline is eight shifted copies. The diagonal shifts are scaled by 0.7071 so that they
    // reach as far as the straight ones: width 4 gives about 2.83 on each axis.
    float o = st.outlineWidth, d = o * 0.7071f;
    const Vec2 offs[8] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (Vec2 off : offs) EmitPass(ctx, glyphs, k, off, alphaOf(st.outlineColor), tex);
  }
  EmitPass(ctx, glyphs, k, {0, 0}, alphaOf(st.color), tex);
}

// ---- Text component --------------------------------------------------------------------------

void Text::SetText(std::string text) {
  // Setting the same text again emits no trace event.
  if (text == text_) return;
  text_ = std::move(text);
  if (GetObject() && !Obj().TraceName().empty())
    TraceEvent("text").Str("obj", Obj().TraceName()).Str("text", text_).Emit();
}

TextStyle Text::Style() const {
  TextStyle s;
  // The fitted size, not the raw field, so that drawing matches Layout and CaretPosition.
  s.fontSize = EffectiveFontSize();
  s.style = style;
  s.color = color * stateTint;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.outline = outline;
  s.outlineColor = outlineColor;
  s.outlineWidth = outlineWidth;
  s.shadow = shadow;
  s.shadowColor = shadowColor;
  s.shadowOffset = shadowOffset;
  return s;
}

// The size text is really shown at. With bestFit it is the largest size found, up to fontSize, at
// which the laid-out text fits the rect; without a rect or text it is just fontSize.
float Text::EffectiveFontSize() const {
  if (!bestFit || text_.empty()) return fontSize;
  RectTransform* rt = Get<RectTransform>();
  if (!rt) return fontSize;
  UiRect r = rt->LocalRect();
  FitCache& c = fit_.value;
  // Each input of the search is compared, because layout is repeated at every trial size. A new
  // field that affects layout must be added both here and to the stored FitCache.
  if (c.text == text_ && c.w == r.w && c.h == r.h && c.size == fontSize && c.minSize == minFontSize &&
      c.spacing == lineSpacing && c.wrap == wrap && c.style == style)
    return c.result;
  auto fits = [&](float size) {
    TextLayout l = LayoutText(text_, style, size, wrap ? r.w : 0, lineSpacing);
    return l.width <= r.w + 0.5f && l.height <= r.h + 0.5f;
  };
  float result = fontSize;
  if (!fits(fontSize)) {
    // The min keeps lo from passing hi when minFontSize is the larger. Twelve halvings narrow a
    // range of 40 to about 0.01. If even the minimum does not fit, lo never moves and the text
    // overflows at that size.
    float lo = std::min(minFontSize, fontSize), hi = fontSize;
    for (int i = 0; i < 12; ++i) {
      float mid = (lo + hi) * 0.5f;
      if (fits(mid)) lo = mid;
      else hi = mid;
    }
    result = lo;
  }
  c = FitCache{text_, r.w, r.h, fontSize, minFontSize, lineSpacing, result, wrap, style};
  return result;
}

TextLayout Text::Layout() const {
  RectTransform* rt = Get<RectTransform>();
  float w = rt ? rt->LocalRect().w : 0;
  return LayoutText(text_, style, EffectiveFontSize(), wrap ? w : 0, lineSpacing);
}

// Top left of the caret before byte index, in the rect's own space. The alignment sums repeat
// those of DrawTextBlock and must change together with them.
Vec2 Text::CaretPosition(size_t index, float* lineHeight) const {
  RectTransform* rt = Get<RectTransform>();
  UiRect r = rt ? rt->LocalRect() : UiRect{};
  float size = EffectiveFontSize();
  TextLayout lay = Layout();
  Face& f = GetFace(style);
  if (lineHeight) *lineHeight = (f.ascent - f.descent) * size;
  int col = int(alignment) % 3, row = int(alignment) / 3;
  float contentH = lay.height - (lay.lineHeight - (f.ascent - f.descent) * size);
  float top = row == 0 ? r.y : row == 1 ? r.y + (r.h - contentH) * 0.5f : r.y + r.h - contentH;
  size_t li = 0;
  // Takes the last line that begins at or before index, so a caret exactly at a wrap shows at the
  // start of the new line.
  for (size_t i = 0; i < lay.lines.size(); ++i)
    if (index >= lay.lines[i].begin) li = i;
  const TextLine& line = lay.lines[li];
  float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - line.width) * 0.5f : r.x + r.w - line.width;
  // An index among the spaces dropped at a wrap lies past line.end and is held at the end of the
  // line.
  size_t end = std::min(index, line.end);
  x += MeasureText(std::string_view(text_).substr(line.begin, end - line.begin), style, size);
  // Spaces before the caret count even at the end of the line.
  for (size_t i = end; i > line.begin && text_[i - 1] == ' '; --i) x += AdvanceEm(f, ' ') * size;
  return {x, top + lay.lineHeight * float(li)};
}

void Text::Draw(const UiDrawContext& ctx) {
  if (text_.empty()) return;
  DrawTextBlock(ctx, text_, Style(), ctx.rect, wrap);
}

// ---- text on a CPU picture ----

void RasterImage::DrawText(std::string_view text, float size, Color c, Vec2 centre, float maxWidth, float maxHeight,
                           FontStyle style) {
  // Draws straight into the picture, without the atlas, so it needs no texture and can use the
  // exact size instead of a rounded one.
  Face& f = GetFace(style);
  if (!f.ok || size <= 0) return;
  TextLayout lay = LayoutText(text, style, size, maxWidth);
  // Shrinks by a tenth and lays out again until the block fits or the size is 8 or less: 20, 18,
  // 16.2 and so on. The last step may land a little under 8, and the text is drawn even if it
  // still does not fit.
  while (size > 8 && (lay.lines.size() * lay.lineHeight > maxHeight || lay.width > maxWidth)) {
    size *= 0.9f;
    lay = LayoutText(text, style, size, maxWidth);
  }
  float scale = stbtt_ScaleForMappingEmToPixels(&f.info, size);
  float top = centre.y - float(lay.lines.size()) * lay.lineHeight * 0.5f;
  for (size_t li = 0; li < lay.lines.size(); ++li) {
    const TextLine& line = lay.lines[li];
    float penX = centre.x - line.width * 0.5f;
    float baseline = top + float(li) * lay.lineHeight + lay.ascent;
    uint32_t prev = 0;
    for (size_t i = line.begin; i < line.end;) {
      uint32_t cp = utf8::Next(text, i);
      if (cp == '\n') break;
      penX += KernEm(f, prev, cp) * size;
      int gi = GlyphIndex(f, cp);
      int x0, y0, x1, y1;
      stbtt_GetGlyphBitmapBox(&f.info, gi, scale, scale, &x0, &y0, &x1, &y1);
      int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        std::vector<uint8_t> bmp(size_t(gw) * size_t(gh));
        stbtt_MakeGlyphBitmap(&f.info, bmp.data(), gw, gh, gw, scale, scale, gi);
        // The pen is rounded only for placing the bitmap; penX keeps its fraction, so rounding
        // errors do not add up along the line.
        int ox = int(std::lround(penX)) + x0, oy = int(std::lround(baseline)) + y0;
        for (int y = 0; y < gh; ++y)
          for (int x = 0; x < gw; ++x)
            if (uint8_t a = bmp[size_t(y) * size_t(gw) + size_t(x)]) Blend(ox + x, oy + y, c, float(a) / 255.0f);
      }
      penX += AdvanceEm(f, cp) * size;
      prev = cp;
    }
  }
}

}  // namespace sb
