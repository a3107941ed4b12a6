#pragma once
// The five animations a unit plays; the value indexes the unit's clip array.

namespace tw {

enum class AnimationType { Idle = 0, Run = 1, Fight = 2, Win = 3, Death = 4 };

}  // namespace tw
