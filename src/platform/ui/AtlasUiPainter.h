#pragma once
// The painter of the screen UI and the world texts: quads over one coverage atlas of glyphs and masks.

#include "platform/scene/Object.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TrueTypeFont.h"
#include "platform/ui/UiDrawList.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tw {

class Camera;
class Engine;
class SceneObject;
class UIImage;
class UIText;
struct PixelRect;

/// Paints what the UI registry holds, bottom to top, and the world texts one at a time.
///
/// Text is rasterised at the size it is drawn at, so it stays crisp on any screen: screen text at its
/// exact pixel size (the glyphs land on whole pixels), world text at the nearest of a few sizes at or
/// above the size its camera sees, so that it is never magnified much. World texts are always ringed
/// in a dark outline (they are numbers over coloured plates and the road); one whose main camera is on
/// its +z side (a label turned to face the camera) is laid out mirrored in its plane, so it still reads
/// from there: its quads then wind the other way, and both sides must be drawn. A text is skipped,
/// with one error in the log, when the font cannot be opened; images are drawn all the same.
class AtlasUiPainter final : public UiPainter {
public:
    /// `font` may be null: then texts are not drawn.
    explicit AtlasUiPainter(std::unique_ptr<TrueTypeFont> font);

    const CoverageAtlas& Atlas() const override { return _atlas.Image(); }
    void PaintScreen(UiDrawList& out, int framebufferWidth, int framebufferHeight) override;
    void PaintWorldText(UiDrawList& out, const TextLabel3D& label) override;

    /// The size, in pixels per em, at which a screen text is painted in `rect` (framebuffer pixels) at
    /// `pixelsPerUnit` framebuffer pixels per layout pixel: its font size, or less where it fits itself
    /// to the rectangle. 0 without a font.
    int ScreenTextSize(const UIText& text, const PixelRect& rect, float pixelsPerUnit);

    /// The sizes, in pixels per em, at which world texts are rasterised.
    static constexpr int WORLD_TEXT_SIZES[] = {16, 23, 32, 45, 64, 90, 128, 180};
    /// A world text's outline, as a fraction of its em.
    static constexpr float WORLD_OUTLINE = 0.07f;

private:
    struct ScreenFrame {
        float scaleX = 1.0f;  // framebuffer pixels per screen pixel
        float scaleY = 1.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    void PaintElements(UiDrawList& out, const ScreenFrame& frame);
    void PaintImage(UiDrawList& out, const UIImage& image, const PixelRect& rect, float pixelsPerUnit);
    void PaintText(UiDrawList& out, const UIText& text, const PixelRect& rect, float pixelsPerUnit);
    int PaintedSize(const UIText& text, const std::vector<ColoredRun>& runs, const PixelRect& rect,
                    float pixelsPerUnit);
    int FittedSize(const UIText& text, const std::vector<ColoredRun>& runs, int size, const PixelRect& rect);
    int WorldTextSize(const TextLabel3D& label, const Camera* camera) const;
    /// The main camera, looked up once a frame: the lookup walks the scenes.
    const Camera* FrameCamera();

    std::unique_ptr<TrueTypeFont> _font;
    GlyphAtlas _atlas;
    std::unordered_map<std::string, int> _fittedSizes;  // auto-fit results, by text, box and size
    Ref<Camera> _camera;
    std::uint64_t _cameraFrame = ~std::uint64_t{0};
    const Engine* _cameraEngine = nullptr;
};

}  // namespace tw
