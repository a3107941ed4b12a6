#pragma once
// A man of a crowd.

#include "crowd/BaseUnit.h"
#include "platform/math/Math.h"

namespace tw {

class TypeRegistry;

/// One man of a crowd: a unit with his slot in the formation and the mark that he dies in his
/// crowd's next batch kill. His crowd owns him; he knows nothing of it.
class Man final : public BaseUnit {
public:
    static void Reflect(TypeRegistry& registry);

    const Vec3& TargetLocalPos() const { return _targetLocalPos; }
    bool IsInjured() const { return _isInjured; }
    /// Killed by his crowd: he is leaving its list and his scene object goes at the end of the frame.
    bool IsDead() const { return _isDead; }

    void SetTargetLocalPos(const Vec3& targetLocalPos) { _targetLocalPos = targetLocalPos; }
    void MarkAsInjured(bool isInjured) { _isInjured = isInjured; }
    void MarkAsDead() { _isDead = true; }
    /// Destroys the man's scene object (at the end of the frame).
    void Kill();

private:
    Vec3 _targetLocalPos{0.0f};
    bool _isInjured = false;
    bool _isDead = false;
};

}  // namespace tw
