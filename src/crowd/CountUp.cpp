/*
 * Computes count-up steps: at 0.02 seconds per physics step there are 25, and step 5 from 10 to 20
 * gives 12.
 */
#include "crowd/CountUp.h"

#include "platform/time/Time.h"

#include <algorithm>

namespace tw {

float CountUpStepCount() { return 0.5f / Time::FixedDeltaTime(); }

int CountUpValue(int shown, int target, int step, float steps) {
    const float from = static_cast<float>(shown);
    return static_cast<int>(from + (static_cast<float>(target) - from) * std::min(1.0f, static_cast<float>(step) / steps));
}

}  // namespace tw
