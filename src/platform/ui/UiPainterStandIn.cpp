// TEMPORARY STAND-IN, to be deleted when the real UI painter lands: a painter that paints nothing, so
// the renderer builds and runs before the text and screen UI code exists.
#include "platform/ui/UiDrawList.h"

namespace tw {
namespace {

class StandInUiPainter final : public UiPainter {
public:
    StandInUiPainter() {
        _atlas.width = 1;
        _atlas.height = 1;
        _atlas.pixels = {255};
        _atlas.version = 1;
    }
    const CoverageAtlas& Atlas() const override { return _atlas; }
    void PaintScreen(UiDrawList& /*out*/, int /*width*/, int /*height*/) override {}
    void PaintWorldText(UiDrawList& /*out*/, const TextLabel3D& /*label*/) override {}

private:
    CoverageAtlas _atlas;
};

}  // namespace

std::unique_ptr<UiPainter> MakeUiPainter(const std::filesystem::path& /*fontFile*/) {
    return std::make_unique<StandInUiPainter>();
}

}  // namespace tw
