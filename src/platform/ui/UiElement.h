#pragma once
// The base of the screen components that the UI server draws or hit-tests.

#include "platform/scene/Behaviour.h"
#include "platform/ui/UiRegistry.h"

namespace tw {

/// A component that joins the current engine's UI registry while it is active and enabled, so the
/// painter and the hit test find it without walking the scene.
class UiElement : public Behaviour {
public:
    UiElement() = default;
    UiElement(const UiElement& other) : Behaviour(other), _part(other._part) {}  // joins when enabled
    ~UiElement() override;

protected:
    explicit UiElement(UiPart part) : _part(part) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    UiPart _part = UiPart::Image;
    UiRegistry* _registry = nullptr;
};

}  // namespace tw
