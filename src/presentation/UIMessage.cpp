/*
 * Fills a panel's two texts, arms its button with an action, and keeps a shared list of the
 * enabled panels. Enabling and disabling maintain that list, independently of Initialize, so a
 * panel can be filled before it is shown.
 */
#include "presentation/UIMessage.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

#include <algorithm>

namespace tw {
namespace {

// Built on first use, so it does not depend on the initialisation order of statics in other files.
std::vector<UIMessage*>& ShownPanels() {
    static std::vector<UIMessage*> shown;
    return shown;
}

}  // namespace

void UIMessage::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<UIMessage>("UIMessage")
        .Field("_message", &UIMessage::_message)
        .Field("_buttonMessage", &UIMessage::_buttonMessage)
        .Field("_button", &UIMessage::_button);
}

void UIMessage::Initialize(const std::string& messageText, const std::string& buttonText,
                           std::function<void()> tapAction) {
    if (UIText* caption = _buttonMessage.Get()) {
        caption->SetText(buttonText);
    }
    if (UIText* text = _message.Get()) {
        text->SetText(messageText);
    }
    UIButton* button = _button.Get();
    // By now both texts are set; without a button the action is dropped and never runs.
    if (button == nullptr) {
        Log::Error("The message panel has no button: it cannot be dismissed", this);
        return;
    }
    // The listener outlives this call, so it holds a Ref and checks at tap time that the button
    // still exists.
    Ref<UIButton> armed(button);
    button->AddClickListener([armed, tapAction = std::move(tapAction)] {
        // Disarm first, so the action may show the next message on this same panel.
        if (UIButton* self = armed.Get()) {
            self->RemoveAllListeners();
        }
        if (tapAction) {
            tapAction();
        }
    });
}

UIText* UIMessage::MessageText() const {
    return _message.Get();
}
UIText* UIMessage::ButtonText() const {
    return _buttonMessage.Get();
}
UIButton* UIMessage::Button() const {
    return _button.Get();
}

const std::vector<UIMessage*>& UIMessage::Shown() {
    return ShownPanels();
}

void UIMessage::OnEnable() {
    ShownPanels().push_back(this);
}

void UIMessage::OnDisable() {
    // Erasing by value keeps the remaining panels in order.
    std::erase(ShownPanels(), this);
}

}  // namespace tw
