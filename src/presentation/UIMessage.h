#pragma once
// A message panel: one text and one button.

#include "platform/scene/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace tw {

class TypeRegistry;
class UIButton;
class UIText;

/// The panel that every level message is shown on: a text (which may carry colour tags), a button and
/// the button's caption, all three set in the panel's template. Each Initialize arms the button for
/// exactly one tap.
class UIMessage final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    /// Sets both texts; the next tap on the button removes every listener of the button and then runs
    /// `tapAction`, if there is one.
    void Initialize(const std::string& messageText, const std::string& buttonText,
                    std::function<void()> tapAction);

    UIText* MessageText() const;
    UIText* ButtonText() const;
    UIButton* Button() const;

    /// The panels that are up now (active in their scene), in the order they came up, so that a
    /// reader of messages (the autoplay bot) never has to search a scene for them.
    static const std::vector<UIMessage*>& Shown();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<UIText> _message;
    Ref<UIText> _buttonMessage;
    Ref<UIButton> _button;
};

}  // namespace tw
