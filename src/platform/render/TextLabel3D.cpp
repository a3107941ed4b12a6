#include "platform/render/TextLabel3D.h"

#include "platform/log/Log.h"

namespace tw {

std::string TextLabel3D::PlainText() const {
    return Log::StripColorTags(_text);
}

}  // namespace tw
