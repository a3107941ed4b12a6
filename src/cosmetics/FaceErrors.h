#pragma once
// The errors that the face picker and its helpers raise to their caller instead of logging.

#include <stdexcept>
#include <string>

namespace tw {

/// An argument that is not acceptable; `ParamName()` names the parameter.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), _paramName(std::move(paramName)) {}
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

/// An argument that was not given at all.
class ArgumentMissingError final : public ArgumentError {
public:
    explicit ArgumentMissingError(const std::string& paramName)
        : ArgumentError(paramName + " is missing", paramName) {}
};

/// A text that names no member of an enumeration.
class ParseError final : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// A search that found nothing where something was required.
class NoMatchingElementError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A face asked for that the picker's list does not have.
class FaceNotFoundError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tw
