/*
 * Labels join the current render world on enable and leave through the one in their slot; plain
 * text is derived on each call.
 */
#include "platform/render/TextLabel3D.h"

#include "platform/log/Log.h"
#include "platform/render/RenderWorld.h"

namespace tw {

std::string TextLabel3D::PlainText() const {
    return Log::StripColorTags(_text);
}

void TextLabel3D::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->Add(*this);
    }
}

void TextLabel3D::OnDisable() {
    if (_renderSlot.world != nullptr) {
        _renderSlot.world->Remove(*this);
    }
}

}  // namespace tw
