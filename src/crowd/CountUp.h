#pragma once
// The easing count that floating number labels use when their number grows.

namespace tw {

/// How many physics steps a count-up takes: half a second of them, whatever the step length.
float CountUpStepCount();

/// The number shown at step `step` (from 1) of a count from `shown` to `target` over `steps`
/// steps. Each step starts from the number shown after the previous one, so the count rises fast
/// and eases out; computed in single precision and truncated toward zero.
int CountUpValue(int shown, int target, int step, float steps);

}  // namespace tw
