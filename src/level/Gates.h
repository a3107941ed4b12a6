#pragma once
// Gates across the road: two leaves, each with a signed number on a coloured panel.

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

#include <string>

namespace tw {

class SpriteRenderer;
class TextLabel3D;
class TypeRegistry;

/// One leaf of a gate: its panel, its label and its number.
struct GateLeaf {
    Ref<SpriteRenderer> LeafBg;
    Ref<TextLabel3D> LeafLabel;
    int Value = 0;
};

/// A gate: when the player's crowd reaches it, the leaf nearer to the crowd's forward man is
/// taken and its number is sent to the crowd, which gains or loses that many men. A gate acts once.
class Gates final : public Behaviour {
public:
    static void Reflect(TypeRegistry& registry);

    void Initialize(const Rgba& positiveColor, const Rgba& negativeColor);
    void Catalyse(const Vec3& manPos);

    const GateLeaf& LeftLeaf() const { return _leftLeaf; }
    const GateLeaf& RightLeaf() const { return _rightLeaf; }
    bool IsCatalysed() const { return _isCatalysed; }
    const Vec2& StartValues() const { return _startValues; }

    /// A leaf's label text: "+5", "0", "-3".
    static std::string LeafText(int value);

private:
    static void Hide(const GateLeaf& leaf);

    Vec2 _startValues{0.0f};
    GateLeaf _leftLeaf;
    GateLeaf _rightLeaf;
    bool _isCatalysed = false;
};

}  // namespace tw
