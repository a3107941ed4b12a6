#pragma once
// Bursts of small particles simulated on the CPU: the blood splashes.

#include "platform/math/Math.h"
#include "platform/render/RenderSlot.h"
#include "platform/scene/Behaviour.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tw {

class TypeRegistry;

/// One live particle, in world space.
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};  // metres per second
    Rgba color;           // the start colour, its alpha fading to 0 over the particle's life
    float age = 0.0f;     // seconds since the burst
    float size = 0.0f;    // metres across
};

/// A burst of `Count` particles thrown from the effect's position when it plays, which fly, fall under
/// gravity, fade and die after `Lifetime` seconds; the renderer draws the live ones.
///
/// A burst starts at the effect's first update after Play, from where the effect stands then and in
/// the start colour it has then, so an effect can be played, coloured and placed in any order within
/// a frame (as a pooled effect is when it is taken and activated). Each particle leaves in a random
/// direction within `Spread` degrees of the effect's up axis (0: straight up, 90: a hemisphere,
/// 180: every way) at between half and all of `Speed`. Particles live in world space: moving the
/// effect afterwards leaves its burst where it was. With `LandOnSpawnPlane` a falling particle stops
/// at the height it started from and lies there while it fades, as blood does on the road.
///
/// The particle storage grows to `Count` on the first burst and is reused after that, so playing the
/// effect again or simulating it never allocates.
///
/// The particles of a burst are all of one age, so they die together: an update only counts their
/// age and keeps its step, and the flight is worked out, step by step as it would have been, when
/// the particles are read. A run that draws nothing never simulates them. The burst itself draws its
/// random numbers at its first update, as the game's random stream has them then, but turns them into
/// directions only when the particles are first read: a kill of hundreds of men throws as many bursts
/// in one frame.
class ParticleEffect : public Behaviour {
public:
    const Rgba& StartColor() const { return _startColor; }
    /// The colour of the particles of the next burst.
    void SetStartColor(const Rgba& color) { _startColor = color; }

    /// Clears any live particles and arms a new burst for the next update.
    void Play();
    /// Removes every particle at once and cancels a burst not yet thrown.
    void Stop();
    /// A burst is armed or some particle is still alive.
    bool IsPlaying() const { return _burstArmed || HasParticles(); }

    /// The live particles, in no particular order.
    std::span<const Particle> Particles() const;
    /// How many particles the effect holds without allocating.
    std::size_t Capacity() const { return _particles.capacity(); }

    int Count() const { return _count; }
    float Lifetime() const { return _lifetime; }
    float Speed() const { return _speed; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend void RegisterRenderTypes(TypeRegistry& registry);
    friend class RenderWorld;

    bool HasParticles() const { return !_particles.empty() || !_burstShaped; }
    void ThrowBurst();
    void ShapeBurst() const;
    void Step(float seconds) const;
    void CatchUp() const;

    Rgba _startColor{1.0f, 1.0f, 1.0f, 1.0f};
    int _count = 20;
    float _lifetime = 1.0f;  // seconds
    float _speed = 3.0f;     // metres per second
    float _size = 0.1f;      // metres
    float _gravity = 9.81f;  // metres per second squared, downwards
    float _spread = 60.0f;   // degrees from the up axis
    bool _playOnEnable = true;
    bool _landOnSpawnPlane = false;

    mutable std::vector<Particle> _particles;
    // A burst thrown but not yet shaped into particles: where from, along which axis, in which
    // colour and size, and the three numbers drawn for each particle (its fraction of the speed,
    // the cosine of its angle from the axis and its turn about the axis).
    mutable bool _burstShaped = true;
    std::vector<std::uint32_t> _burstDraws;
    Vec3 _burstOrigin{0.0f};
    Vec3 _burstAxis{0.0f, 1.0f, 0.0f};
    float _burstCosSpread = 1.0f;
    Rgba _burstColor;
    float _burstSize = 0.0f;
    mutable std::vector<float> _unsimulatedSteps;  // step times not yet applied to the particles
    float _burstAge = 0.0f;                       // the age of every live particle, in seconds
    bool _burstArmed = false;
    float _spawnPlaneY = 0.0f;
    float _burstAlpha = 1.0f;  // the start colour's alpha when the burst was thrown
    RenderSlot _renderSlot;
};

}  // namespace tw
