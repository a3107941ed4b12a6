#pragma once
// What went wrong while loading a data file: which file, where in it, and what was expected.

#include <string>
#include <unordered_set>
#include <vector>

namespace tw {

/// One problem found in a data file.
struct LoadError {
    std::string file;      // path inside the data folder
    std::string jsonPath;  // where in the file, as /a/b/0/c
    std::string expected;  // what was expected there
};

/// The problems of one load. A load with any problem fails as a whole.
class LoadErrors {
public:
    void Add(std::string file, std::string jsonPath, std::string expected);
    bool Empty() const { return _errors.empty(); }
    std::size_t Size() const { return _errors.size(); }
    const std::vector<LoadError>& All() const { return _errors; }
    /// One line per problem: "file: at /json/path: expected ...".
    std::string Describe() const;
    /// Logs every problem as an error line.
    void LogAll() const;

private:
    std::vector<LoadError> _errors;
    std::unordered_set<std::string> _seen;  // every error, as one text
};

}  // namespace tw
