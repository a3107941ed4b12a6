#include "platform/ui/UiElement.h"

namespace tw {

UiElement::~UiElement() {
    // Freed without its disable call (a hierarchy dropped outside a scene), it still leaves.
    if (_registry != nullptr) {
        _registry->Remove(*this);
    }
}

void UiElement::OnEnable() {
    _registry = UiRegistry::Current();
    if (_registry != nullptr) {
        _registry->Add(*this, _part);
    }
}

void UiElement::OnDisable() {
    if (_registry != nullptr) {
        _registry->Remove(*this);
        _registry = nullptr;
    }
}

}  // namespace tw
