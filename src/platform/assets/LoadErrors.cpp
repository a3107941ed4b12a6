#include "platform/assets/LoadErrors.h"

#include "platform/log/Log.h"

namespace tw {

void LoadErrors::Add(std::string file, std::string jsonPath, std::string expected) {
    _errors.push_back(LoadError{std::move(file), jsonPath.empty() ? "/" : std::move(jsonPath), std::move(expected)});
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
