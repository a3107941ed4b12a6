#pragma once
// Small readers shared by the clip, controller and curve loaders, so that every bad animation file
// is reported the same way: the file, the JSON path and what was expected there.

#include "platform/assets/Codecs.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tw::AnimationJson {

/// A fresh decoding state for one file (`assets` null where no asset references can be loaded).
DecodeContext NewContext(AssetDatabase* assets, LoadErrors& errors, const std::string& file);

/// Records an error for every member of `object` whose key is not one of `allowed`.
void RejectUnknownKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                       DecodeContext& context, const std::string& path);

/// Reads an array of exactly `count` numbers; false, with an error, when `value` is anything else.
bool ReadNumbers(const Json& value, float* out, std::size_t count, DecodeContext& context,
                 const std::string& path, const std::string& expected);

/// The text of a member that must be a string; false, with an error, when it is missing or not one.
bool ReadRequiredString(const Json& object, const char* key, std::string& out, DecodeContext& context,
                        const std::string& path);

}  // namespace tw::AnimationJson
