#pragma once
// How many engine objects exist: a run's statistics watch it for leaks.

#include <cstddef>

namespace tw {

/// Scene objects and behaviours alive now, in every scene and in none (loaded templates included).
std::size_t LiveObjectCount();

}  // namespace tw
