/*
 * Returns the label's text stripped of colour tags; `_text` stays unchanged.
 */
#include "platform/ui/UIText.h"

#include "platform/log/Log.h"

namespace tw {

std::string UIText::PlainText() const {
    return Log::StripColorTags(_text);
}

}  // namespace tw
