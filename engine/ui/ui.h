// The UI layer: canvases, rect layout, text, images, buttons, text fields, scroll views, lists,
// masks, render-to-texture pictures, world-space name tags and the on-screen dynamic joystick.
//
// Coordinates. A canvas lays out in canvas units against a reference resolution (1080x1920,
// portrait) and is scaled to the window; by default the whole reference area always fits
// ("expand": scale = min(window / reference) per axis, the spare room goes to the longer axis).
// Canvas space has its origin at the TOP-LEFT and y pointing DOWN, like window pixels, so anchor
// (0,0) is the top-left corner of the parent and (1,1) the bottom-right.
//
// A RectTransform places its object inside the parent's rect: anchors, pivot, anchored position
// and size delta, with the usual meaning (size = anchor span + size delta; the pivot sits at the
// anchor point + anchored position). The object's own transform adds on top, so tweens work on
// UI as on anything else: local position x,y adds to the anchored position, local scale x,y scales
// about the pivot and local z rotation turns about the pivot (positive is clockwise on screen).
// Children inherit all of it.
//
// Drawing. Each frame `Ui::BuildDrawList()` (run by the Phase::Render hook Ui::Install adds) fills
// FrameUiDrawList() in window pixels: world-space texts first (far to near), then canvases by
// sort order, each in hierarchy order, depth first, parents before children. Objects that are not
// active in the hierarchy and disabled components draw nothing. Install the UI before the
// renderer adds its own render hook (hooks run in the order they were added), or call
// Ui::BuildDrawList() before drawing.
//
// Events. Ui::Install also adds a Phase::Input hook, after the input hook, that hit-tests every
// pointer press: the topmost raycast target under the pointer, inside every ancestor mask, takes
// the press. A press released over the same button clicks it, unless it turned into a scroll
// drag. A button that is not interactable still covers what is under it (a greyed button over
// the arena is still UI) but never clicks. Presses that hit nothing may grab a joystick, and
// count as gameplay taps (Ui::GameplayTapThisFrame); the raw pointer stays available in Input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace sb {

class RectTransform;
class Graphic;

// ---- small 2D helpers ------------------------------------------------------------------------

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + w, y + h}; }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  Vec2 Size() const { return {w, h}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
};

// p' = (a*x + c*y + e, b*x + d*y + f)
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Affine2 operator*(const Affine2& o) const;  // this after o
  Affine2 Inverse() const;
  static Affine2 Translate(Vec2 t) { Affine2 m; m.e = t.x; m.f = t.y; return m; }
  static Affine2 Scale(Vec2 s) { Affine2 m; m.a = s.x; m.d = s.y; return m; }
  static Affine2 Rotate(float degClockwise);
  // Average length a unit grows by (for choosing text raster sizes).
  float UniformScale() const;
};

// ---- sprites ---------------------------------------------------------------------------------

// A region of a texture. Texture id 0 draws plain white.
struct Sprite {
  std::string name;
  TextureHandle texture;
  Vec2 uvMin{0, 0};  // top-left
  Vec2 uvMax{1, 1};  // bottom-right
  Vec2 size;         // region size in pixels
  // 9-slice border in pixels: left, top, right, bottom (all 0: not sliced).
  float borderL = 0, borderT = 0, borderR = 0, borderB = 0;
  bool HasBorder() const { return borderL > 0 || borderT > 0 || borderR > 0 || borderB > 0; }
};

// The built-in sprite set that tools/sprites generates at build time: rounded panels and buttons
// ("panel", "panel_small", "button", "pill"; 9-sliced), "circle", "ring", "ring_thin", "shadow"
// (sliced, tint it black), "edge_glow" (sliced, clear in the middle), "glow", "shine" (a soft band for sweeps under a Mask), "spinner",
// "gradient", and icons "coin", "skull", "lock", "star", "crown", "trophy", "gear", "cross",
// "play", "video", "chest", "key", "gift", "heart", "arrow", "check", "bomb", "bolt". All are
// white on transparent (tint them with the image colour) except "coin_color".
//
// The folder is found in this order: $SB_ASSET_DIR/sprites, <executable dir>/assets/sprites,
// $SB_BUILD_DIR/assets/sprites, then the build tree this binary was built in. A missing sprite
// logs one warning and reads as a plain white sprite, so nothing breaks for the player.
class Sprites {
 public:
  static const Sprite& Get(std::string_view name);
  static bool Has(std::string_view name);
  // The folder in use ("" when none was found).
  static std::string Folder();
  // Drops loaded sprites (their textures are released); the next Get loads again.
  static void Clear();
  // Registers a sprite made at run time (pictures, render targets).
  static void Put(const Sprite& sprite);
};

// ---- canvas and layout -----------------------------------------------------------------------

enum class CanvasScaleMode {
  Expand,              // scale = min(width / ref.x, height / ref.y): the reference area always fits
  MatchWidthOrHeight,  // blend of width and height matching by `matchWidthOrHeight` (0 width, 1 height)
  ConstantPixelSize,   // one canvas unit is one window pixel
};

// A root of screen UI. Put it on a root object; its rect is the whole window.
class Canvas : public ComponentOf<Canvas> {
 public:
  Vec2 referenceResolution{1080, 1920};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;  // higher draws later (on top) and takes presses first
  // Lay out in the window above the strip reserved at its bottom edge (an advert banner), scaled
  // as for a window of that height, so nothing hides under the strip and the layout still fits.
  // The strip's own canvas sets this false.
  bool clearOfReservedBottom = true;

  float Scale() const;  // window pixels per canvas unit
  Vec2 Size() const;    // the window (above the reserved strip when kept clear of it) in canvas units

  // The strip at the window's bottom edge, in window pixels, that canvases keep clear of
  // (0, the default: none). Shared by every canvas of one engine, like its screen size.
  static void SetReservedBottom(Engine& engine, float pixels);
  static float ReservedBottom(const Engine& engine);

  void OnEnable() override;
  void OnDisable() override;
};

class RectTransform : public ComponentOf<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  // Extra scale about the pivot that widgets use for feedback (a button's press punch). It does
  // not touch the object's transform, so it never fights the game's own scale tweens.
  float feedbackScale = 1;

  // Convenience setters.
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
  // Fixed size at an anchor point: anchors and pivot at `anchor`, `pos` from there.
  void Place(Vec2 anchor, Vec2 pos, Vec2 size);
  // Stretch over the parent with margins (canvas units) on each side.
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
  void SetSize(Vec2 size);  // the size the rect ends up with, for its current anchors

  // The parent's rect this one is placed in (canvas units, the parent's own space).
  UiRect ParentRect() const;
  // This rect in its parent's space, before this object's own scale and rotation.
  UiRect LocalRect() const;
  Vec2 Size() const { return LocalRect().Size(); }
  // This rect in canvas units (ancestors' offsets included, scales and rotations ignored).
  UiRect CanvasRect() const;
  // Maps points of this rect's space (LocalRect coordinates) to window pixels, including every
  // scale and rotation on the way up.
  Affine2 ToWindow() const;
  // Bounding box of this rect on screen, in window pixels.
  UiRect WindowRect() const;
  bool ContainsWindowPoint(Vec2 px) const;
  // Where the pivot is on screen, and moving it there through the object's local position (so
  // one widget can fly to another across panels: coin fly-ins).
  Vec2 WindowPosition() const;
  void SetWindowPosition(Vec2 px);
  // The canvas this rect lives under (null: laid out against a default full-window canvas).
  Canvas* GetCanvas() const;
};

// Fades and gates a whole subtree.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;    // buttons and fields below take no presses when false
  bool blocksRaycasts = true;  // when false, presses pass through the subtree
};

// Clips the subtree to this object's rect (its screen bounding box). The object's own graphic
// draws too unless showGraphic is false.
class Mask : public ComponentOf<Mask> {
 public:
  bool showGraphic = true;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Stacks the active children top to bottom. Children keep their heights; their widths too unless
// controlChildWidth stretches them to the inner width. With fitContentHeight the object takes the
// height of its content (its vertical anchors should then be together).
class VerticalLayout : public ComponentOf<VerticalLayout> {
 public:
  float spacing = 0;
  float padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
  HAlign childAlignment = HAlign::Center;
  bool controlChildWidth = false;
  bool fitContentHeight = false;
  // Places the children now (the UI does this every frame before hit tests and drawing).
  void Arrange();
  float ContentHeight() const;
};

// Lines the active children up left to right (a row of icons and counters). Children keep their
// widths; their heights too unless controlChildHeight stretches them. With fitContentWidth the
// object takes the width of its content (its horizontal anchors should then be together).
class HorizontalLayout : public ComponentOf<HorizontalLayout> {
 public:
  float spacing = 0;
  float padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
  VAlign childAlignment = VAlign::Middle;
  bool controlChildHeight = false;
  bool fitContentWidth = false;
  void Arrange();
  float ContentWidth() const;
};

// ---- graphics --------------------------------------------------------------------------------

struct UiDrawContext {
  UiDrawList* list = nullptr;
  Affine2 toWindow;   // this element's rect space -> window pixels
  UiRect rect;          // this element's rect (its own space)
  float alpha = 1;    // canvas-group alpha
  float pixelScale = 1;  // window pixels per unit of this space (text raster size)
  float time = 0;        // unscaled seconds (blinking carets, spinners)

  void Quad(const UiRect& r, Vec2 uv0, Vec2 uv1, Color c, uint32_t tex) const;
};

// Something a canvas draws. The drawn colour is color x stateTint x group alpha.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  Color stateTint = Color::White();  // set by the owning button's look

  virtual void Draw(const UiDrawContext& ctx) = 0;
  Color DrawColor(float alpha) const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentOf<Image, Graphic> {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0..1, used when type is Filled. A bordered sprite filled horizontally or vertically keeps its
  // 9-slice look (a rounded bar keeps its round end): the slices are cut at the fill line.
  float fillAmount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 top, 1 right, 2 bottom, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Canvas units per sprite pixel of a sliced border (2 makes rounded corners twice as big).
  float borderScale = 1;

  // Sets the sprite; a sprite with a border switches a simple image to sliced.
  void SetSprite(const Sprite& s);
  void SetFill(float amount) { fillAmount = Clamp01(amount); }
  void Draw(const UiDrawContext& ctx) override;
};

// Shows a whole texture (a render target, a downloaded picture).
class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  TextureHandle texture;
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  void Draw(const UiDrawContext& ctx) override;
};

enum class FontStyle { Bold, Regular };

enum class TextAnchor {
  TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter, BottomRight
};

struct TextLine {
  size_t begin = 0, end = 0;  // byte range in the source text
  float width = 0;            // canvas units
};

struct TextLayout {
  std::vector<TextLine> lines;
  float lineHeight = 0;
  float ascent = 0;
  float width = 0;   // widest line
  float height = 0;  // lines x line height
};

// Breaks text into lines: at every '\n', and, when maxWidth > 0, at spaces so no line is wider
// than maxWidth (a single word wider than that is broken between characters). Trailing spaces do
// not count towards a line's width. Works without the font file too (with rough metrics).
TextLayout LayoutText(std::string_view text, FontStyle style, float size, float maxWidth,
                      float lineSpacing = 1);
// Width of one line of text in canvas units.
float MeasureText(std::string_view text, FontStyle style, float size);
// A picture drawn on the CPU, for images the game writes to files (share stickers): filled
// shapes and text in straight-alpha RGBA, encoded as PNG. Text uses the UI's fonts; without the
// font files it is left out.
class RasterImage {
 public:
  RasterImage(int width, int height, Color fill = Color{0, 0, 0, 0});
  int Width() const { return w_; }
  int Height() const { return h_; }
  const std::vector<uint8_t>& Pixels() const { return px_; }
  Color At(int x, int y) const;
  void FillRoundedRect(Vec2 min, Vec2 max, float radius, Color c);
  void FillCircle(Vec2 centre, float radius, Color c);
  // Text centred on `centre`, wrapped at maxWidth pixels, shrunk until it fits maxHeight.
  void DrawText(std::string_view text, float size, Color c, Vec2 centre, float maxWidth, float maxHeight,
                FontStyle style = FontStyle::Bold);
  // Blends `c` into pixel (x, y) with `coverage` 0..1.
  void Blend(int x, int y, Color c, float coverage);
  // The PNG file's bytes (empty on failure).
  std::string EncodePng() const;

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

// True when the font files were found (an error was logged once when they were not).
bool FontsAvailable();

struct TextStyle {
  float fontSize = 48;  // em size in canvas units
  FontStyle style = FontStyle::Bold;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float lineSpacing = 1;
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.65f};
  float outlineWidth = 3;
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.35f};
  Vec2 shadowOffset{0, 5};
};

// Text in a rect. A traced object (Object::SetTraceName) writes a `text` trace line whenever its
// text changes.
class Text : public ComponentOf<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }
  float fontSize = 48;
  FontStyle style = FontStyle::Bold;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1;
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.65f};
  float outlineWidth = 3;
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.35f};
  Vec2 shadowOffset{0, 5};
  // Shrinks the font (down to minFontSize) until the text fits its rect.
  bool bestFit = false;
  float minFontSize = 16;

  void SetText(std::string text);
  const std::string& GetText() const { return text_; }
  // The font size actually used in the current rect (bestFit may shrink it).
  float EffectiveFontSize() const;
  TextLayout Layout() const;
  // Top of the caret before byte `index` (this rect's space) and the line height.
  Vec2 CaretPosition(size_t index, float* lineHeight) const;
  TextStyle Style() const;
  void Draw(const UiDrawContext& ctx) override;

 private:
  struct FitCache {
    std::string text;
    float w = -1, h = -1, size = 0, minSize = 0, spacing = 0, result = 0;
    bool wrap = false;
    FontStyle style = FontStyle::Bold;
  };
  std::string text_;
  mutable Transient<FitCache> fit_;  // best-fit result for the last text and rect
};

// Draws styled text laid out in `rect` (shared by Text, WorldText and custom graphics).
void DrawTextBlock(const UiDrawContext& ctx, std::string_view text, const TextStyle& style,
                   const UiRect& rect, bool wrap);

// ---- interaction -----------------------------------------------------------------------------

// A clickable widget. Listeners are plain functions and are copied as they are when a template
// is cloned, so listeners that capture a component of the copy are added after cloning.
class Button : public ComponentOf<Button> {
 public:
  std::vector<std::function<void()>> onClick;
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: the graphic on this object
  Color normalTint = Color::White();
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  Color disabledTint{0.62f, 0.62f, 0.62f, 0.75f};
  float pressedScale = 0.93f;  // scale while held down
  float punchScale = 1.08f;    // brief overshoot after a click
  float hoverScale = 1.04f;    // under the mouse, not pressed (desktop)

  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  // The click itself, shared by pointer presses and script taps. Does nothing and returns false
  // when the button is not active and enabled or not interactable (or its canvas group is not).
  bool Click();
  bool CanClick() const;
  bool IsHeld() const { return held_; }

  // Look: updated by the UI once a frame with unscaled time.
  void UpdateLook(float dt);
  void SetHeld(bool on) { held_ = on; }
  void SetHovered(bool on) { hovered_ = on; }
  bool IsHovered() const { return hovered_; }

 private:
  bool held_ = false;
  bool hovered_ = false;
  float punch_ = 0;  // 1 right after a click, easing to 0
};

// A single-line text field. Typed text is plain: control characters are dropped, and the length
// cap counts characters (code points), not bytes.
class InputField : public ComponentOf<InputField> {
 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;  // shown while the text is empty
  int characterLimit = 0;  // 0: no limit
  bool interactable = true;
  Color caretColor{0.15f, 0.15f, 0.2f, 1};
  float caretWidth = 4;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  // Replaces the text (cleaned and capped like typing) without ending the edit.
  void SetText(std::string_view text);
  const std::string& GetText() const { return text_; }
  bool Focused() const { return focused_.value; }
  void Focus();
  // Ends editing (calls onEndEdit).
  void Unfocus();

  // Editing steps, as keys and typing do them.
  void Insert(std::string_view typed);
  void Backspace();
  void DeleteForward();
  void MoveCaret(int byCharacters);
  void CaretToStart();
  void CaretToEnd();
  size_t CaretIndex() const { return caret_; }  // in characters
  size_t Length() const;                        // in characters

  // Applies this frame's typing and keys (the UI calls it for the focused field).
  void ApplyEvents();
  void OnDisable() override;
  void Refresh();  // pushes the text into the text and placeholder components
  // Caret look (drawn by the UI after the field's subtree).
  void DrawCaret(UiDrawContext ctx) const;

  // The cleaning rule on its own: control characters and invalid UTF-8 removed.
  static std::string Clean(std::string_view text);

 private:
  std::string text_;
  size_t caret_ = 0;  // characters
  Transient<bool> focused_;  // a copy of a focused field is not focused
  float focusTime_ = 0;
};

// Scrolls a content rect inside this object's rect by dragging and by the mouse wheel. The
// content is a child hung from the top-left (top anchors, pivot (0,0); it may stretch across);
// the scroll view owns its anchored position: (-offset.x, -offset.y). Offsets stay within
// 0..MaxOffset(), also when the content shrinks.
class ScrollView : public ComponentOf<ScrollView> {
 public:
  Ref<RectTransform> content;
  bool vertical = true;
  bool horizontal = false;
  float wheelStep = 120;  // canvas units per wheel notch
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of speed kept per second

  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);  // clamped
  Vec2 MaxOffset() const;
  // 0 at the top, 1 at the bottom.
  float VerticalNormalized() const;
  void SetVerticalNormalized(float t);
  void ScrollBy(Vec2 canvasUnits);
  // Pointer drag (window pixels) and release, as the UI's event pass feeds them.
  void Drag(Vec2 windowDelta);
  void EndDrag(float dt);
  void Tick(float dt);  // inertia, clamping, content placement
  bool Dragging() const { return dragging_; }
  void SetDragging(bool on) { dragging_ = on; }

 private:
  Vec2 offset_;
  Vec2 velocity_;
  Vec2 lastDrag_;
  bool dragging_ = false;
};

// The on-screen dynamic joystick. Its object's rect is the area it reacts in: a press there that
// no other UI takes makes the stick appear under the pointer; the handle follows the pointer
// within `radius`; letting go hides it. Keys, a controller or a script step drive the same values
// when no pointer holds it, and then it shows at its rest point. Anything that takes presses over
// the area is on top of it (decorative images there should turn raycastTarget off).
class Joystick : public ComponentOf<Joystick, Graphic> {
 public:
  Joystick() { raycastTarget = false; }
  float radius = 140;     // canvas units of handle travel
  float baseSize = 320;   // drawn size of the base
  float handleSize = 150;
  Sprite baseSprite;      // default: "ring" then "circle"
  Sprite handleSprite;    // default: "circle"
  Color baseColor{1, 1, 1, 0.45f};
  Color handleColor{1, 1, 1, 0.9f};
  Vec2 restPoint{0.5f, 0.78f};  // where it shows for keys and scripts (share of its rect)
  bool showForVirtual = true;

  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  bool Visible() const;
  bool PointerDriven() const { return pointerId_ >= 0; }
  Vec2 CenterWindow() const { return center_; }
  Vec2 HandleWindow() const { return handle_; }

  // The event pass: a free press at `px` (window pixels) by `pointerId`. Returns true when taken.
  bool TryGrab(int pointerId, Vec2 px);
  void Follow(Vec2 px);
  void Release();
  int PointerId() const { return pointerId_; }
  void OnDisable() override { Release(); }
  void Draw(const UiDrawContext& ctx) override;

 private:
  int pointerId_ = -1;
  Vec2 center_, handle_;  // window pixels
  Vec2 value_;
};

// Text that follows a world point (name tags). It is drawn on screen, so it always faces the
// camera; it hides behind the camera or with no camera. World texts draw under the canvases.
class WorldText : public ComponentOf<WorldText> {
 public:
  std::string text;
  Vec3 offset{0, 2.2f, 0};  // from the target's position, world units
  Ref<Object> target;       // default: this object
  TextStyle style;
  Vec2 boxSize{600, 120};   // canvas units the text is laid out in
  bool scaleWithDistance = false;
  float referenceDistance = 12;  // distance at which the size is as given
  // Higher draws later, over every text of a lower order whatever the distances (the player's
  // own tag over the others'); within one order the farther text draws first.
  int sortOrder = 0;
  float minScale = 0.4f, maxScale = 1.5f;
  // Name tags of bunched fighters would print over one another: a text with keepClear that would
  // cover another keepClear text already placed rises just above it. Texts are placed in draw
  // priority (higher order first, then nearer first), so the player's tag and the nearest stay
  // where they belong and the others stack above them.
  bool keepClear = false;
  // The lift shown now (window pixels) and the UI clock it was shown at: a tag glides to a new
  // place in the stack rather than jumping when two fighters swap places.
  struct ClearLift {
    float shown = 0;
    double at = -1;
  };
  mutable Transient<ClearLift> lift;

  WorldText() {
    style.fontSize = 40;
    style.outline = true;
  }
  // Where it would draw now (false when hidden): the followed point, slid in from a side of the
  // screen so the whole text shows; hidden once that point is past a side.
  bool ScreenPosition(Vec2* px, float* depth) const;
  // Canvas units to window pixels at `depth` from the camera.
  float DrawScale(float depth) const;
  static constexpr float kScreenMargin = 4;  // window pixels kept clear at either side
  void OnEnable() override;
  void OnDisable() override;
};

// ---- the UI as a whole -----------------------------------------------------------------------

class Ui {
 public:
  // Installs the input hook (Input::Install) and the UI's event and draw hooks on `engine`.
  // Again on the same engine does nothing.
  static void Install(Engine& engine);
  static void Uninstall();

  // Lays out, hit-tests and runs this frame's pointer, wheel and keyboard events (the input hook
  // calls it after the input state is updated).
  static void ProcessEvents(float unscaledDt);
  // Fills FrameUiDrawList() (the render hook calls it).
  static void BuildDrawList();
  // With nothing to draw on (headless without a screenshot) the render hook skips building the
  // draw list; layout and events still run.
  static void SetDrawing(bool on);
  // Arranges every list layout (done before events and before drawing).
  static void LayoutAll();

  // The topmost raycast target under a window point, or null.
  static Graphic* Raycast(Vec2 windowPx);
  // The topmost clickable button that `accept` takes and that a tap at its centre would reach
  // (nothing else covers it there), or null. Keys and controller buttons press screen buttons
  // through this: Esc the back button of the topmost panel, a pad's A the screen's main button.
  static Button* TopmostButton(const std::function<bool(const Button&)>& accept);
  // Called with every button of `engine` that clicks, pointer or script (the game plays its
  // click sound). Null stops it; it goes with the engine.
  static void SetClickObserver(Engine& engine, std::function<void(Button&)> observer);

  // UI-filtered pointer: is the primary pointer over UI now; did this frame's primary press land
  // on gameplay (not on UI); is the primary pointer held by a press that started on gameplay.
  static bool PointerOverUi();
  static bool GameplayTapThisFrame();
  static bool GameplayPointerHeld();
  // The field being typed into (null when none).
  static InputField* FocusedField();

  // ---- script operations ----
  // Presses the first active, interactable button whose object is named `name`, in hierarchy
  // order, exactly as a click would. False (with a reason) when there is none.
  static bool Tap(Engine& engine, std::string_view name, std::string* reason);
  // Types `text` into the first active, interactable input field named `fieldName`: focus, type,
  // end the edit.
  static bool Type(Engine& engine, std::string_view fieldName, std::string_view text,
                   std::string* reason);
};

// ---- builders: the common widgets in one call each ---------------------------------------------

namespace UiBuild {
// A root object with a Canvas (and a full-window RectTransform).
Object* CanvasRoot(Engine& e, std::string name, int sortOrder = 0);
// A child with a RectTransform placed at `anchor` (pivot too) with `pos` and `size`.
Object* Node(Object* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);
// A child stretched over its parent with margins.
Object* Stretch(Object* parent, std::string name, float margin = 0);
Image* AddImage(Object* parent, std::string name, const Sprite& sprite, Color color, Vec2 anchor,
             Vec2 pos, Vec2 size);
Text* AddText(Object* parent, std::string name, std::string text, float fontSize, Color color,
           Vec2 anchor, Vec2 pos, Vec2 size);
// A rounded button with a centred label (child "Label").
Button* AddButton(Object* parent, std::string name, std::string label, Color color, Vec2 anchor,
               Vec2 pos, Vec2 size, std::function<void()> onClick = nullptr);
// A white rounded field with a text child ("Text") and a placeholder child ("Placeholder").
InputField* AddInputField(Object* parent, std::string name, std::string placeholder, Vec2 anchor,
                       Vec2 pos, Vec2 size, int characterLimit = 0);
// A masked scroll view with a content child ("Content") carrying a fitted VerticalLayout.
ScrollView* AddScrollView(Object* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);
// A joystick whose area stretches over its parent.
Joystick* AddJoystick(Object* parent, std::string name);
}  // namespace UiBuild

}  // namespace sb
