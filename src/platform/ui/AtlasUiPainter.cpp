/*
 * Turns the registered screen elements, and world labels one by one, into coloured quads in a draw
 * list, with one atlas for both. The screen path scales each element's rectangle to framebuffer
 * pixels and hands it to the image or text branch. Text is parsed into coloured runs, given a
 * size, laid out and emitted back to front. World labels share the layout and emission steps, but
 * take their size from the camera's view and stay in the label's local units. Emitting can itself
 * change the atlas, so both entry points compare its generation before and after.
 */
#include "platform/ui/AtlasUiPainter.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TextLabel3D.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

constexpr int SMALLEST_TEXT = 4;     // pixels per em; below this nothing is legible anyway
constexpr int LARGEST_GLYPHS = 256;  // larger screen text is drawn from glyphs of this size, scaled
// The least share of its wanted size that auto-fit goes down to: a text of 30 pixels per em stops
// at 10.
constexpr float AUTO_FIT_FLOOR = 1.0f / 3.0f;
// The fitted sizes are dropped together once this many are held, so texts that keep changing
// cannot grow the map without end.
constexpr std::size_t FIT_MEMORY = 256;
const Rgba WORLD_OUTLINE_COLOR{0.06f, 0.07f, 0.12f, 0.9f};

Rgba Faded(Rgba color, float alpha) {
    color.a *= alpha;
    return color;
}

// Where the glyphs of a laid-out block go: block pixels (x right, y down from the block's top-left) to
// the draw list's units.
struct Placement {
    float originX = 0.0f;
    float originY = 0.0f;
    float unit = 1.0f;      // output units per block pixel
    bool yUp = false;       // world text: y grows upwards
    bool mirrored = false;  // world text seen from its back
    bool snap = false;      // screen text at its own size: whole pixels

    // The mirror negates the finished x, so originX is given as for unmirrored text: originX 10,
    // unit 2 and x 3 give 16, or -16 when mirrored.
    Vec2 Map(float x, float y) const {
        float outX = originX + x * unit;
        float outY = yUp ? originY - y * unit : originY + y * unit;
        if (snap) {
            outX = std::round(outX);
            outY = std::round(outY);
        }
        return Vec2(mirrored ? -outX : outX, outY);
    }
};

// One pass over the block's glyphs: the shadow, the outline or the letters themselves.
struct GlyphPass {
    int outline = 0;
    Vec2 offset{0.0f, 0.0f};      // in output units
    const Rgba* color = nullptr;  // null: each glyph's own colour
};

// `alpha` fades a pass colour only. A glyph's own colour goes in as it stands, because the runs
// were parsed with the text's colour, alpha included, as their base.
void EmitGlyphs(UiMesh& mesh, GlyphAtlas& atlas, const FontFace& face, const TextBlock& block,
                const Placement& placement, const GlyphPass& pass, float alpha) {
    for (const PlacedGlyph& placed : block.glyphs) {
        if (placed.character == U' ') {
            continue;
        }
        const AtlasGlyph glyph = atlas.Glyph(face, placed.character, pass.outline);
        if (!glyph.visible) {
            continue;
        }
        // The pen is rounded before the glyph's own offset is added, so its shadow, ring and
        // letter all start from the same whole block pixel.
        const float x = std::round(placed.penX) + static_cast<float>(glyph.left);
        const float y = placed.baselineY + static_cast<float>(glyph.top);
        // The pass offset is added after Map, so it is neither scaled, rounded nor mirrored.
        const Vec2 a = placement.Map(x, y) + pass.offset;
        const Vec2 b = placement.Map(x + static_cast<float>(glyph.region.width),
                                     y + static_cast<float>(glyph.region.height)) +
                       pass.offset;
        const Rgba color = pass.color != nullptr ? Faded(*pass.color, alpha) : placed.color;
        mesh.Quad(a.x, a.y, b.x, b.y, glyph.region, PackColor(color));
    }
}

// Lines of zero width do not count towards maxLines, and a maxLines of 0 sets no limit. Wrapped
// text is judged by whether a word had to be broken, not by its width. The half pixel is slack for
// fractions: a block 100.4 high still fits a box of 100.
bool Fits(const TextBlock& block, const PixelRect& box, bool wrap, int maxLines) {
    if (maxLines > 0 && std::count_if(block.lineWidths.begin(), block.lineWidths.end(),
                                      [](float width) { return width > 0.0f; }) > maxLines) {
        return false;
    }
    return block.height <= box.height + 0.5f && (wrap ? !block.brokeWords : block.width <= box.width + 0.5f);
}

// The turn of a screen element: its object's rotation about the axis out of the screen.
float ScreenTurn(const SceneObject& object) {
    const Vec3 right = object.Rotation() * Vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(right.y, right.x);
}

// A rectangle that merely touches the frame's edge counts as outside, and so does an empty one: in
// a frame 100 wide, left 100 is out and left 99 is in.
bool IsOffFrame(const PixelRect& rect, float width, float height) {
    return rect.left >= width || rect.top >= height || rect.left + rect.width <= 0.0f ||
           rect.top + rect.height <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f;
}

}  // namespace

AtlasUiPainter::AtlasUiPainter(std::unique_ptr<TrueTypeFont> font) : _font(std::move(font)) {}

/* SCREEN */

void AtlasUiPainter::PaintScreen(UiDrawList& out, int framebufferWidth, int framebufferHeight) {
    const Vec2 screen = Screen::Size();
    ScreenFrame frame;
    frame.width = static_cast<float>(std::max(framebufferWidth, 1));
    frame.height = static_cast<float>(std::max(framebufferHeight, 1));
    frame.scaleX = frame.width / screen.x;
    frame.scaleY = frame.height / screen.y;
    const std::size_t vertexStart = out.vertices.size();
    const std::size_t indexStart = out.indices.size();
    // A glyph that makes the atlas grow or start again moves what was written before it: paint anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Read before painting and compared after: equal values mean that no quad just written
        // refers to texels that have moved since.
        const std::uint64_t generation = _atlas.Generation();
        PaintElements(out, frame);
        if (_atlas.Generation() == generation) {
            return;
        }
        // Cut back to the starting sizes, not to empty, so that whatever the caller had already
        // put in the list survives.
        out.vertices.resize(vertexStart);
        out.indices.resize(indexStart);
    }
    PaintElements(out, frame);
}

void AtlasUiPainter::PaintElements(UiDrawList& out, const ScreenFrame& frame) {
    UiRegistry* registry = UiRegistry::Current();
    if (registry == nullptr) {
        return;
    }
    for (const UiEntry& entry : registry->BottomToTop()) {
        // Buttons add no quads of their own.
        if (entry.part == UiPart::Button) {
            continue;
        }
        const UIRect* rect = entry.object->GetBehaviour<UIRect>();
        if (rect == nullptr || !rect->Enabled()) {
            continue;
        }
        const PixelRect screenRect = rect->ScreenRect();
        const PixelRect framed{screenRect.left * frame.scaleX, screenRect.top * frame.scaleY,
                               screenRect.width * frame.scaleX, screenRect.height * frame.scaleY};
        if (IsOffFrame(framed, frame.width, frame.height)) {
            continue;
        }
        // The canvas scale times the mean of the two frame scales, so fonts and radii have one
        // size in both directions. A canvas scale of 1.5 on a framebuffer twice the screen's size
        // gives 3.
        const float pixelsPerUnit = entry.canvas->Scale() * 0.5f * (frame.scaleX + frame.scaleY);
        if (entry.part == UiPart::Image) {
            // The casts rely on `part` naming the component's real type; whatever is neither
            // button nor image is taken for a text.
            PaintImage(out, *static_cast<const UIImage*>(entry.component), framed, pixelsPerUnit);
        } else {
            PaintText(out, *static_cast<const UIText*>(entry.component), framed, pixelsPerUnit);
        }
    }
}

void AtlasUiPainter::PaintImage(UiDrawList& out, const UIImage& image, const PixelRect& rect,
                                float pixelsPerUnit) {
    if (image.Color().a <= 0.0f) {
        return;
    }
    UiMesh mesh(out, _atlas);
    const float turn = ScreenTurn(image.GetSceneObject());
    // A turn this small is taken as none, so rounding in the rotation does not tilt an upright
    // image.
    if (std::abs(turn) > 1e-4f) {
        mesh.SetTurn(turn, rect.Center());
    }
    const std::uint32_t color = PackColor(image.Color());
    const float x1 = rect.left + rect.width;
    const float y1 = rect.top + rect.height;
    switch (image.Shape()) {
        case ImageShape::Rect:
            mesh.Fill(rect.left, rect.top, x1, y1, color);
            break;
        case ImageShape::Circle:
            mesh.Ellipse(rect.left, rect.top, x1, y1, color);
            break;
        case ImageShape::Rounded: {
            const float shorter = std::min(rect.width, rect.height);
            // Without a radius of its own, the image gets a quarter of its shorter side: 10 for a
            // box of 80 by 40.
            const float radius =
                image.CornerRadius() > 0.0f ? image.CornerRadius() * pixelsPerUnit : shorter * 0.25f;
            mesh.RoundedRect(rect.left, rect.top, x1, y1, radius, color);
            break;
        }
    }
}

void AtlasUiPainter::PaintText(UiDrawList& out, const UIText& text, const PixelRect& rect,
                               float pixelsPerUnit) {
    if (_font == nullptr || text.Text().empty() || text.Color().a <= 0.0f) {
        return;
    }
    const std::vector<ColoredRun> runs = ParseColorTags(text.Text(), text.Color());
    const int size = PaintedSize(text, runs, rect, pixelsPerUnit);
    // Beyond the largest glyphs kept, the quads grow instead.
    const float unit = size > LARGEST_GLYPHS ? static_cast<float>(size) / LARGEST_GLYPHS : 1.0f;
    const FontFace* face = _font->Face(std::min(size, LARGEST_GLYPHS));
    if (face == nullptr) {
        return;
    }
    TextLayoutOptions options;
    options.alignment = text.Alignment();
    // The wrap width is in block pixels, which `unit` enlarges later: at size 512 the unit is 2,
    // and a box 600 wide wraps at 300.
    options.maxWidth = text.Wrap() ? rect.width / unit : 0.0f;
    const TextBlock block = LayoutText(runs, *face, options);

    Placement placement;
    placement.unit = unit;
    placement.snap = unit == 1.0f;
    // A wrapped block spans the box, so its slack is 0 and the layout alone aligns its lines. An
    // unwrapped block 120 wide in a box of 200 leaves 80: it moves right by 0, 40 or 80 for left,
    // centre or right.
    const float blockWidth = text.Wrap() ? rect.width : block.width * unit;
    const float slack = rect.width - blockWidth;
    placement.originX = rect.left + (text.Alignment() == TextAlignment::Left     ? 0.0f
                                     : text.Alignment() == TextAlignment::Center ? slack * 0.5f
                                                                                 : slack);
    placement.originY = rect.top + (rect.height - block.height * unit) * 0.5f;

    UiMesh mesh(out, _atlas);
    const float alpha = text.Color().a;
    const Rgba& effect = text.EffectColor();
    const Vec2 shadow = text.Shadow() * pixelsPerUnit;
    if (shadow.x != 0.0f || shadow.y != 0.0f) {
        // Shadow, ring and letters go in this order so that the letters end up on top. The
        // shadow's y is negated because the text gives it pointing up, while screen y grows
        // downwards.
        EmitGlyphs(mesh, _atlas, *face, block, placement, GlyphPass{0, Vec2(shadow.x, -shadow.y), &effect},
                   alpha);
    }
    // Divided by `unit` because the enlarged quads thicken the ring again: an outline of 2 at 3
    // pixels per unit and a unit of 2 asks for 3. A thin outline that rounds to 0 is still drawn
    // with 1.
    const int outline = static_cast<int>(std::lround(text.Outline() * pixelsPerUnit / unit));
    if (text.Outline() > 0.0f) {
        EmitGlyphs(mesh, _atlas, *face, block, placement, GlyphPass{std::max(outline, 1), {}, &effect},
                   alpha);
    }
    EmitGlyphs(mesh, _atlas, *face, block, placement, GlyphPass{}, alpha);
}

// PaintText and ScreenTextSize both get their size here, so the reported size is the painted one.
// A font size of 20 at 1.5 pixels per unit gives 30, which auto-fit may lower but not raise.
int AtlasUiPainter::PaintedSize(const UIText& text, const std::vector<ColoredRun>& runs,
                                const PixelRect& rect, float pixelsPerUnit) {
    const float wanted = text.FontSize() * pixelsPerUnit;
    const int size = std::max(SMALLEST_TEXT, static_cast<int>(std::lround(wanted)));
    return text.AutoFit() ? FittedSize(text, runs, size, rect) : size;
}

int AtlasUiPainter::ScreenTextSize(const UIText& text, const PixelRect& rect, float pixelsPerUnit) {
    if (_font == nullptr) {
        return 0;
    }
    return PaintedSize(text, ParseColorTags(text.Text(), text.Color()), rect, pixelsPerUnit);
}

int AtlasUiPainter::FittedSize(const UIText& text, const std::vector<ColoredRun>& runs, int size,
                               const PixelRect& rect) {
    // Whatever changes the fit must be part of the key, or a stale size comes back. The separators
    // keep neighbouring numbers from running together.
    const std::string key = text.Text() + '\x1f' + std::to_string(size) + '\x1f' +
                            std::to_string(text.MaxLines()) + '\x1f' + std::to_string(rect.width) + '\x1f' +
                            std::to_string(rect.height) + (text.Wrap() ? "w" : "n");
    if (const auto found = _fittedSizes.find(key); found != _fittedSizes.end()) {
        return found->second;
    }
    TextLayoutOptions options;
    options.alignment = text.Alignment();
    // Measures a size the way PaintText draws it, glyph cap included, so the two agree. A missing
    // face counts as a fit, which ends the search at once.
    auto fitsAt = [&](int candidate) {
        const FontFace* face = _font->Face(std::min(candidate, LARGEST_GLYPHS));
        if (face == nullptr) {
            return true;
        }
        const float unit = candidate > LARGEST_GLYPHS ? static_cast<float>(candidate) / LARGEST_GLYPHS : 1.0f;
        options.maxWidth = text.Wrap() ? rect.width / unit : 0.0f;
        TextBlock block = LayoutText(runs, *face, options);
        block.width *= unit;
        block.height *= unit;
        return Fits(block, rect, text.Wrap(), text.MaxLines());
    };
    // The largest size that fits, found by halving: a smaller text never needs more room.
    int low =
        std::max(SMALLEST_TEXT, static_cast<int>(std::lround(static_cast<float>(size) * AUTO_FIT_FLOOR)));
    // Once `high` has failed it remains a size that does not fit, while `low` is the floor or a
    // size that did. From 10 and 30, a fit at 20 and a miss at 25 leave 20 and 25, and so on until
    // they are neighbours. The floor is returned untested when nothing tried above it fits.
    int high = size;
    if (fitsAt(high)) {
        low = high;
    } else {
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (fitsAt(middle) ? low : high) = middle;
        }
    }
    if (_fittedSizes.size() >= FIT_MEMORY) {
        _fittedSizes.clear();
    }
    _fittedSizes.emplace(key, low);
    return low;
}

/* WORLD */

const Camera* AtlasUiPainter::FrameCamera() {
    const Engine* engine = Engine::TryCurrent();
    // Time::FrameCount asserts that an engine is running, so without one the frame is taken as 0.
    // The stored frame starts at the largest value, so the first call still looks the camera up.
    const std::uint64_t frame = engine != nullptr ? Time::FrameCount() : 0;
    if (engine != _cameraEngine || frame != _cameraFrame) {
        _camera = Camera::Main();
        _cameraEngine = engine;
        _cameraFrame = frame;
    }
    return _camera.Get();
}

int AtlasUiPainter::WorldTextSize(const TextLabel3D& label, const Camera* camera) const {
    const SceneObject& object = label.GetSceneObject();
    if (camera == nullptr) {
        return 64;
    }
    const Mat4& toWorld = object.LocalToWorld();
    // Column 1 of the matrix is the label's y axis in world space, so its length brings in the
    // scale of the object and its parents; column 3 is its position.
    const float height = label.FontSize() * glm::length(Vec3(toWorld[1]));
    const float distance = glm::length(camera->GetSceneObject().Position() - Vec3(toWorld[3]));
    const float halfView = std::tan(glm::radians(camera->FieldOfView()) * 0.5f);
    // The em's share of the view's height at that distance, in pixels. An em 1 high, 10 away,
    // under a 90 degree view on a screen 1000 high gives 1000 / 20 = 50, so size 64 is chosen.
    const float pixels =
        height * static_cast<float>(Screen::Height()) / (2.0f * halfView * std::max(distance, 0.01f));
    // The first match is the smallest sufficient size only while the table stays in rising order.
    // Anything above its last entry gets that entry.
    for (const int size : WORLD_TEXT_SIZES) {
        if (static_cast<float>(size) >= pixels) {
            return size;
        }
    }
    return WORLD_TEXT_SIZES[std::size(WORLD_TEXT_SIZES) - 1];
}

void AtlasUiPainter::PaintWorldText(UiDrawList& out, const TextLabel3D& label) {
    if (_font == nullptr || label.Text().empty() || label.FontSize() <= 0.0f || label.Color().a <= 0.0f) {
        return;
    }
    const Camera* camera = FrameCamera();
    const FontFace* face = _font->Face(WorldTextSize(label, camera));
    if (face == nullptr) {
        return;
    }
    const std::vector<ColoredRun> runs = ParseColorTags(label.Text(), label.Color());
    TextLayoutOptions options;
    options.alignment = label.Alignment();
    const TextBlock block = LayoutText(runs, *face, options);

    Placement placement;
    // Layout is in face pixels and this brings it back to local units, so the chosen raster size
    // changes the sharpness and not the size: 2 / 64 and 2 / 128 both make an em of 2.
    placement.unit = label.FontSize() / static_cast<float>(face->PixelSize());
    placement.yUp = true;
    const float width = block.width * placement.unit;
    placement.originX = label.Alignment() == TextAlignment::Left     ? 0.0f
                        : label.Alignment() == TextAlignment::Center ? -width * 0.5f
                                                                     : -width;
    // With y up, the block's top lies half its height above the label's origin, which centres it
    // there.
    placement.originY = block.height * placement.unit * 0.5f;
    // Seen from its back (from +z), the text is laid the other way round so that it still reads.
    if (camera != nullptr) {
        const Vec3 eye =
            Vec3(label.GetSceneObject().WorldToLocal() * Vec4(camera->GetSceneObject().Position(), 1.0f));
        placement.mirrored = eye.z > 0.0f;
    }

    // Measured in face pixels, so the ring keeps about the same share of the em at every raster
    // size: 4 at 64, 1 at 16.
    const int outline =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(face->PixelSize()) * WORLD_OUTLINE)));
    const std::size_t vertexStart = out.vertices.size();
    const std::size_t indexStart = out.indices.size();
    // As on the screen, a glyph that moved the atlas's texels sends the label back to be painted again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::uint64_t generation = _atlas.Generation();
        UiMesh mesh(out, _atlas);
        EmitGlyphs(mesh, _atlas, *face, block, placement, GlyphPass{outline, {}, &WORLD_OUTLINE_COLOR},
                   label.Color().a);
        EmitGlyphs(mesh, _atlas, *face, block, placement, GlyphPass{}, label.Color().a);
        if (_atlas.Generation() == generation) {
            return;
        }
        out.vertices.resize(vertexStart);
        out.indices.resize(indexStart);
    }
}

/* FACTORY */

std::unique_ptr<UiPainter> MakeUiPainter(const std::filesystem::path& fontFile) {
    std::string error;
    std::unique_ptr<TrueTypeFont> font = TrueTypeFont::Open(fontFile, error);
    // The error is logged here, once; the painter is still made, and its text methods return early
    // on the null font.
    if (font == nullptr) {
        Log::Error("No text will be drawn: " + error);
    }
    return std::make_unique<AtlasUiPainter>(std::move(font));
}

}  // namespace tw
