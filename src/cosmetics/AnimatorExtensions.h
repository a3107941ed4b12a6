#pragma once
// Small questions about an animator that several helpers ask.

#include <string_view>

namespace tw {

class Animator;

namespace AnimatorExtensions {

/// Whether one of the animator's parameters has exactly this name (case-sensitive).
bool HasParameter(const Animator& animator, std::string_view paramName);

}  // namespace AnimatorExtensions
}  // namespace tw
