#include "platform/random/Random.h"

#include <algorithm>
#include <random>

namespace tw {
namespace {

// 24 bits are all a float's significand holds, so every step of a unit range is a distinct value.
constexpr std::uint32_t UNIT_STEPS = (1u << 24) - 1;

std::mt19937& Generator() {
    static std::mt19937 generator(Random::DEFAULT_SEED);
    return generator;
}

// One draw scaled to [0, 1]: 0 and 1 themselves are both reachable.
float Unit(std::uint32_t draw) {
    return static_cast<float>(draw >> 8) / static_cast<float>(UNIT_STEPS);
}

float NextUnit() {
    return Unit(Generator()());
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

float Random::Value() {
    return NextUnit();
}

float Random::Range(float min, float max) {
    return RangeOf(Generator()(), min, max);
}

void Random::Draw(std::span<std::uint32_t> draws) {
    std::mt19937& generator = Generator();
    for (std::uint32_t& draw : draws) {
        draw = static_cast<std::uint32_t>(generator());
    }
}

float Random::RangeOf(std::uint32_t draw, float min, float max) {
    const float t = Unit(draw);
    if (min == max) {
        return min;
    }
    // Weighting both ends, rather than min + (max - min) * t, cannot overflow for ranges wider than the
    // float range and gives min and max exactly at t = 0 and t = 1.
    const float value = min * (1.0f - t) + max * t;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int minInclusive, int maxExclusive) {
    const std::uint32_t draw = Generator()();
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Draws at or above the last whole multiple of the span are drawn again, so no value is favoured.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t drawCount = std::uint64_t{1} << 32;
    const std::uint64_t limit = drawCount - drawCount % span;
    std::uint64_t value = draw;
    while (value >= limit) {
        value = Generator()();
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(value % span));
}

}  // namespace tw
