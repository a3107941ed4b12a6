/*
 * Collects the problems of a load, each distinct one once and in the order first met, and turns
 * them into text or log lines of the same wording.
 */
#include "platform/assets/LoadErrors.h"

#include "platform/log/Log.h"

namespace tw {

void LoadErrors::Add(std::string file, std::string jsonPath, std::string expected) {
    LoadError error{std::move(file), jsonPath.empty() ? "/" : std::move(jsonPath), std::move(expected)};
    // A bad file that many others name is one problem, told once.
    if (_seen.insert(error.file + '\0' + error.jsonPath + '\0' + error.expected).second) {
        // The key was built from copies of the strings, so moving the error away here leaves the
        // set's entry whole.
        _errors.push_back(std::move(error));
    }
}

std::string LoadErrors::Describe() const {
    std::string text;
    for (const LoadError& error : _errors) {
        if (!text.empty()) {
            text += '\n';
        }
        text += error.file + ": at " + error.jsonPath + ": expected " + error.expected;
    }
    return text;
}

void LoadErrors::LogAll() const {
    for (const LoadError& error : _errors) {
        Log::Error(error.file + ": at " + error.jsonPath + ": expected " + error.expected);
    }
}

}  // namespace tw
