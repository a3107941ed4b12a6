#pragma once
// The game's one source of randomness.

#include <cstdint>
#include <span>

namespace tw {

/// One process-wide seedable generator, so a run with the same seed and input plays out the same.
///
/// The numbers depend only on the seed and the calls made, not on the platform or its standard library:
/// the generator is the 32-bit Mersenne Twister, whose output the language fixes, and the scaling to
/// ranges is our own. Every call takes one number from the generator (an integer range may, very
/// rarely, take more), so making a range wider or narrower does not change the numbers that follow.
/// For the main thread only.
class Random {
public:
    /// The seed of every run that is not given one.
    static constexpr std::uint32_t DEFAULT_SEED = 12345;

    Random() = delete;

    static void Seed(std::uint32_t seed);

    /// Uniform in [min, max], both ends possible. With min > max the bounds are taken the other way
    /// round; with min == max it is min.
    static float Range(float min, float max);

    /// Uniform in [minInclusive, maxExclusive). An empty range (maxExclusive <= minInclusive) gives
    /// minInclusive.
    static int Range(int minInclusive, int maxExclusive);

    /// Uniform in [0, 1], both ends possible.
    static float Value();

    /// Takes as many numbers from the generator as `draws` holds, for a caller that scales them
    /// later with RangeOf: the numbers that as many calls of Range would have taken, in their order,
    /// taken in one tight loop.
    static void Draw(std::span<std::uint32_t> draws);
    /// What Range(min, max) gives for a number taken by Draw.
    static float RangeOf(std::uint32_t draw, float min, float max);
};

}  // namespace tw
