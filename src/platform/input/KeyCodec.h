#pragma once
// Keys in data files, by name.

#include "platform/assets/Codecs.h"
#include "platform/input/Key.h"

#include <optional>
#include <string>

namespace tw {

/// A key in a data file is its KeyName ("LeftShift"). Include this wherever a serialized field is a Key,
/// so that no file reads one as a plain number.
template <>
struct Codec<Key> {
    static void Decode(Key& out, const Json& v, DecodeContext& c, const std::string& path) {
        const std::optional<Key> key = v.is_string() ? KeyFromName(v.get<std::string>()) : std::nullopt;
        if (!key) {
            c.Fail(path, "a key name such as \"LeftShift\"");
            return;
        }
        out = *key;
    }
    static void Remap(Key&, const RemapTable&) {}
};

}  // namespace tw
