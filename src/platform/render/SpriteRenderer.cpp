/*
 * Enabling joins whichever render world is current; disabling leaves the one named in the slot
 * instead.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/RenderWorld.h"

namespace tw {

void SpriteRenderer::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->Add(*this);
    }
}

void SpriteRenderer::OnDisable() {
    if (_renderSlot.world != nullptr) {
        _renderSlot.world->Remove(*this);
    }
}

}  // namespace tw
