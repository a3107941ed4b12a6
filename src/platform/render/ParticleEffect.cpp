#include "platform/render/ParticleEffect.h"

#include "platform/random/Random.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float SLOWEST_SPEED_FRACTION = 0.5f;

float CosSpread(float spreadDegrees) {
    return Math::Cos(glm::radians(Math::Clamp(spreadDegrees, 0.0f, 180.0f)));
}

/// The cone a burst throws its particles in: what every particle's direction shares, worked out once
/// per burst (a kill throws hundreds of bursts in one frame).
struct Cone {
    explicit Cone(const Vec3& coneAxis) : axis(coneAxis) {
        const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
        u = glm::normalize(glm::cross(helper, axis));
        v = glm::cross(axis, u);
    }

    // The unit vector at that angle from the axis and turn about it: with a cosine drawn uniformly
    // within the spread, uniform over that cap of the sphere.
    Vec3 Direction(float cosTheta, float phi) const {
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        return axis * cosTheta + (u * Math::Cos(phi) + v * Math::Sin(phi)) * sinTheta;
    }

    Vec3 axis;
    Vec3 u;
    Vec3 v;
};

}  // namespace

std::span<const Particle> ParticleEffect::Particles() const {
    CatchUp();
    return _particles;
}

void ParticleEffect::Play() {
    _particles.clear();
    _unsimulatedSteps.clear();
    _burstShaped = true;
    _burstArmed = true;
}

void ParticleEffect::Stop() {
    _particles.clear();
    _unsimulatedSteps.clear();
    _burstShaped = true;
    _burstArmed = false;
}

void ParticleEffect::OnEnable() {
    if (_playOnEnable) {
        Play();
    }
    if (RenderWorld* world = RenderWorld::Current()) {
        world->Add(*this);
    }
}

// A pooled effect put away must not come back with the leftovers of its last burst.
void ParticleEffect::OnDisable() {
    Stop();
    if (_renderSlot.world != nullptr) {
        _renderSlot.world->Remove(*this);
    }
}

void ParticleEffect::Update() {
    if (_burstArmed) {
        ThrowBurst();
        return;  // a burst shows where it starts on its first frame
    }
    if (!HasParticles()) {
        return;
    }
    // The age is summed exactly as each particle's own would be, so the burst ends on the same step.
    const float seconds = Time::DeltaTime();
    _burstAge += seconds;
    if (_burstAge >= _lifetime) {
        _particles.clear();
        _unsimulatedSteps.clear();
        _burstShaped = true;
        return;
    }
    _unsimulatedSteps.push_back(seconds);
}

void ParticleEffect::CatchUp() const {
    ShapeBurst();
    for (const float seconds : _unsimulatedSteps) {
        Step(seconds);
    }
    _unsimulatedSteps.clear();
}

void ParticleEffect::ThrowBurst() {
    _burstArmed = false;
    const SceneObject& object = GetSceneObject();
    const Vec3 origin = object.Position();
    const Vec3 up = Math::NormalizedOrZero(object.Up());
    const Vec3 axis = up == Vec3(0.0f) ? Vec3(0.0f, 1.0f, 0.0f) : up;
    _spawnPlaneY = origin.y;
    _burstAlpha = _startColor.a;
    _burstAge = 0.0f;
    _unsimulatedSteps.clear();
    _particles.clear();
    _burstOrigin = origin;
    _burstAxis = axis;
    _burstCosSpread = CosSpread(_spread);
    _burstColor = _startColor;
    _burstSize = _size;
    const auto count = static_cast<std::size_t>(std::max(_count, 0));
    _burstDraws.resize(3 * count);
    Random::Draw(_burstDraws);
    _burstShaped = count == 0;
}

void ParticleEffect::ShapeBurst() const {
    if (_burstShaped) {
        return;
    }
    _burstShaped = true;
    const Cone cone(_burstAxis);
    const std::size_t count = _burstDraws.size() / 3;
    _particles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t* draws = &_burstDraws[3 * i];
        const float speedFraction = Random::RangeOf(draws[0], SLOWEST_SPEED_FRACTION, 1.0f);
        const float cosTheta = Random::RangeOf(draws[1], _burstCosSpread, 1.0f);
        const float phi = Random::RangeOf(draws[2], 0.0f, TWO_PI);
        Particle particle;
        particle.position = _burstOrigin;
        particle.velocity = cone.Direction(cosTheta, phi) * (_speed * speedFraction);
        particle.color = _burstColor;
        particle.size = _burstSize;
        _particles.push_back(particle);
    }
}

void ParticleEffect::Step(float seconds) const {
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.age += seconds;
        if (particle.age >= _lifetime) {
            particle = _particles.back();  // order does not matter, removal must not shift the rest
            _particles.pop_back();
            continue;
        }
        particle.velocity.y -= _gravity * seconds;
        particle.position += particle.velocity * seconds;
        if (_landOnSpawnPlane && particle.position.y < _spawnPlaneY) {
            particle.position.y = _spawnPlaneY;
            particle.velocity = Vec3(0.0f);
        }
        particle.color.a = _burstAlpha * (1.0f - particle.age / _lifetime);
        ++i;
    }
}

}  // namespace tw
