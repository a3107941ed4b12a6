/*
 * Checks small pieces of JSON and copies them into plain C++ values. Problems go to the caller's
 * error list through a DecodeContext, under a path extended with the key or index at fault. The
 * two readers also answer with a bool, so a caller can stop there.
 */
#include "platform/animation/AnimationJson.h"

#include <algorithm>

namespace tw::AnimationJson {

DecodeContext NewContext(AssetDatabase* assets, LoadErrors& errors, const std::string& file) {
    return DecodeContext{assets, errors, file, {}, {}};
}

void RejectUnknownKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                       DecodeContext& context, const std::string& path) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) {
            continue;
        }
        // The loop carries on after a bad key, so one call reports every unknown key of the
        // object.
        std::string names;
        for (std::string_view name : allowed) {
            names += names.empty() ? "" : ", ";
            names += name;
        }
        context.Fail(path + "/" + it.key(), "one of " + names);
    }
}

bool ReadNumbers(const Json& value, float* out, std::size_t count, DecodeContext& context,
                 const std::string& path, const std::string& expected) {
    if (!value.is_array() || value.size() != count) {
        context.Fail(path, expected);
        return false;
    }
    // Each element is checked before the first is copied, so [1, 2, "x"] fails at index 2 with
    // `out` untouched.
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            context.Fail(path + "/" + std::to_string(i), "a number");
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = value[i].get<float>();
    }
    return true;
}

bool ReadRequiredString(const Json& object, const char* key, std::string& out, DecodeContext& context,
                        const std::string& path) {
    if (!object.contains(key)) {
        context.Fail(path + "/" + key, "a text string (required)");
        return false;
    }
    // Success is judged by whether decoding added to the error list.
    const std::size_t before = context.errors.Size();
    Codec<std::string>::Decode(out, object[key], context, path + "/" + key);
    return context.errors.Size() == before;
}

}  // namespace tw::AnimationJson
