/*
 * Turns JSON values into plain fields and checks each one before it is stored. Every decoder here
 * writes `out` only after the whole value has passed; otherwise it records what was expected at
 * the JSON path and returns. The vector and colour decoders share one reader for number arrays.
 * Two helpers at the end search objects for the reference codecs.
 */
#include "platform/assets/Codecs.h"

#include "platform/scene/SceneObject.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tw {

void Codec<bool>::Decode(bool& out, const Json& v, DecodeContext& c, const std::string& path) {
    // Numbers and strings are not converted: 0, 1 and "true" are all refused.
    if (!v.is_boolean()) {
        c.Fail(path, "true or false");
        return;
    }
    out = v.get<bool>();
}

void Codec<int>::Decode(int& out, const Json& v, DecodeContext& c, const std::string& path) {
    // Designers write 3 or 3.0; anything else that is not a whole 32-bit number is an error.
    if (!v.is_number()) {
        c.Fail(path, "a whole number");
        return;
    }
    const double value = v.get<double>();
    // A double holds every 32-bit integer exactly, so nothing is lost by testing in that form. 3.5
    // fails because its floor is 3, and 2147483648 fails because it is one above the largest int.
    // The range test must come before the cast, which is undefined for values an int can't hold.
    if (std::floor(value) != value || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        c.Fail(path, "a whole number within 32 bits");
        return;
    }
    out = static_cast<int>(value);
}

namespace {

constexpr const char* FINITE_FLOAT = "a number within the range of a float (a magnitude below 3.4e38)";

// The number as a float, or nothing when it would round to an infinity.
std::optional<float> FiniteFloat(const Json& v) {
    const float value = v.get<float>();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

}  // namespace

void Codec<float>::Decode(float& out, const Json& v, DecodeContext& c, const std::string& path) {
    if (!v.is_number()) {
        c.Fail(path, "a number");
        return;
    }
    const std::optional<float> value = FiniteFloat(v);
    if (!value) {
        c.Fail(path, FINITE_FLOAT);
        return;
    }
    out = *value;
}

void Codec<std::string>::Decode(std::string& out, const Json& v, DecodeContext& c, const std::string& path) {
    if (!v.is_string()) {
        c.Fail(path, "a text string");
        return;
    }
    out = v.get<std::string>();
}

namespace {

// Reads exactly `count` numbers, or reports one error and returns false. The first loop checks
// every element before the second writes any, so `out` is never partly filled. For [1, "a", "b"]
// at "/pos" the error is placed at "/pos/1" and the last element is not looked at.
bool ReadNumbers(const Json& v, float* out, std::size_t count, DecodeContext& c, const std::string& path,
                 const char* expected) {
    if (!v.is_array() || v.size() != count) {
        c.Fail(path, expected);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) {
            c.Fail(path + "/" + std::to_string(i), "a number");
            return false;
        }
        if (!FiniteFloat(v[i])) {
            c.Fail(path + "/" + std::to_string(i), FINITE_FLOAT);
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = v[i].get<float>();
    }
    return true;
}

// Gives 0 to 15 for a hex digit in either case, and -1 for any other character.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

void Codec<Vec2>::Decode(Vec2& out, const Json& v, DecodeContext& c, const std::string& path) {
    float n[2];
    if (ReadNumbers(v, n, 2, c, path, "an array of two numbers [x, y]")) {
        out = Vec2(n[0], n[1]);
    }
}

void Codec<Vec3>::Decode(Vec3& out, const Json& v, DecodeContext& c, const std::string& path) {
    float n[3];
    if (ReadNumbers(v, n, 3, c, path, "an array of three numbers [x, y, z]")) {
        out = Vec3(n[0], n[1], n[2]);
    }
}

void Codec<Rgba>::Decode(Rgba& out, const Json& v, DecodeContext& c, const std::string& path) {
    if (v.is_string()) {
        const std::string text = v.get<std::string>();
        // Only these lengths hold a '#' and whole digit pairs, which keeps `text[i + 1]` inside
        // the string in the loop below.
        if (text.size() == 7 || text.size() == 9) {
            // Alpha starts at 1, so the six-digit form is opaque.
            float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            bool ok = text[0] == '#';
            for (std::size_t i = 1; ok && i < text.size(); i += 2) {
                const int high = HexDigit(text[i]);
                const int low = HexDigit(text[i + 1]);
                ok = high >= 0 && low >= 0;
                // Pairs start at 1, 3, 5 and 7 and land in channels 0 to 3. "#FF8000" gives
                // 255/255 = 1, then 128/255 = about 0.502, then 0. A bad digit puts a meaningless
                // number here, but `ok` is then false and the channels are dropped.
                channels[(i - 1) / 2] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            if (ok) {
                out = Rgba{channels[0], channels[1], channels[2], channels[3]};
                return;
            }
        }
        c.Fail(path, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    float n[4];
    // The array form needs all four numbers and takes them as they are, without clamping to 0..1.
    if (ReadNumbers(v, n, 4, c, path, "a colour [r, g, b, a] or \"#RRGGBB\"")) {
        out = Rgba{n[0], n[1], n[2], n[3]};
    }
}

bool HasBehaviourOfType(const SceneObject& object, const std::type_info& type) {
    for (std::size_t i = 0; i < object.BehaviourCount(); ++i) {
        const Behaviour& behaviour = *object.GetBehaviourAt(i);
        // `typeid` on a reference to a polymorphic object gives its run-time type, so a derived
        // behaviour does not count as its base.
        if (typeid(behaviour) == type) {
            return true;
        }
    }
    return false;
}

SceneObject* FindInTemplate(SceneObject& root, const std::string& path) {
    // The result is null when no child matches; the reference codec turns that into an error.
    return path.empty() ? &root : root.FindChild(path);
}

}  // namespace tw
