#pragma once
// The options of a headless run of the free-roam plaza from the shipped data, for the plaza's tests.

#include "app/GameSession.h"

#include <string>
#include <utility>

namespace tw::test {

/// A headless run of "FreeRoam" on a store in memory; `input` is an input script, or empty for none.
inline Options FreeRoamOptions(std::string input = {}) {
    Options options;
    options.headless = true;
    options.dataDir = THRONGWAY_DEFAULT_DATA_DIR;
    options.scene = "FreeRoam";
    options.prefs = ":memory:";
    options.input = std::move(input);
    return options;
}

}  // namespace tw::test
