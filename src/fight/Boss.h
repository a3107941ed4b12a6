#pragma once
// The boss at the end of a boss level.

#include "crowd/BaseUnit.h"
#include "platform/assets/AssetRef.h"

namespace tw {

class BossData;
class BossHpLabel;
class TypeRegistry;

/// One big unit described by its Boss Data, with its hit points floating above its head. It
/// answers the boss-fight events with its fight, win and death clips; the fight itself is run by
/// the fight controller, which lowers its hit points with ApplyDamage.
class Boss final : public BaseUnit {
public:
    static void Reflect(TypeRegistry& registry);

    void Initialize();
    void DeInitialize();
    /// Lowers the hit points by `amount`, never below 0; returns what is left.
    int ApplyDamage(int amount);
    /// Lowers the hit points by one, with no lower bound; returns what is left.
    int GetDamage();

    int Hp() const { return _hp; }
    int CurrentHp() const { return _currentHp; }
    int Damage() const;
    float FightDistance() const;
    BossHpLabel* HpLabel() const;
    const AssetRef<BossData>& Data() const { return _bossData; }
    const TemplateRef<BossHpLabel>& HpLabelPrefab() const { return _bossHpLabelPrefab; }

protected:
    void OnDestroy() override;

private:
    void StartFight();
    void StopFight(bool isPlayerWin);
    void RefreshLabel();

    AssetRef<BossData> _bossData;
    TemplateRef<BossHpLabel> _bossHpLabelPrefab;
    Ref<BossHpLabel> _bossHpLabel;
    int _currentHp = 0;
    int _hp = 0;
    bool _isSubscribed = false;
};

}  // namespace tw
