#pragma once
// `throngway levels ...`: the level designers' tools on the command line.

#include <string>
#include <vector>

namespace tw {

/// Runs `levels check [FILES...]` or `levels balance [FILES...]` (the arguments after "levels")
/// and returns the process's exit code: 0 when every level is sound, 1 when a problem was found,
/// 2 for a file that cannot be read or a bad command line.
int RunLevelsCommand(const std::vector<std::string>& arguments, const std::string& defaultDataDir);

}  // namespace tw
