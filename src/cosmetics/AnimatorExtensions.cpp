/*
 * Answers whether an animator has a named parameter by scanning its parameters in order and
 * stopping at the first match.
 */
#include "cosmetics/AnimatorExtensions.h"

#include "platform/animation/Animator.h"

namespace tw::AnimatorExtensions {

bool HasParameter(const Animator& animator, std::string_view paramName) {
    for (std::size_t i = 0; i < animator.ParameterCount(); ++i) {
        if (animator.Parameter(i).name == paramName) {
            return true;
        }
    }
    return false;
}

}  // namespace tw::AnimatorExtensions
