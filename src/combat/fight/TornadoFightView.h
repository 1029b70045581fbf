#pragma once

#include <vector>

#include "engine/math/Vec3.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

namespace combat {

class TornadoFightInfo;
class WeaponProxy;

// The fight tornado's scene object ("Attack_Tornado_01"): the weapon of the current fight
// level, the tornado body wind trails aim at, and the strikes, shown while the world has a boss.
class TornadoFightView {
public:
    explicit TornadoFightView(engine::Node* object);

    void SetData(TornadoFightInfo* fightInfo, bool attack);
    void InitView();
    void RefreshView();
    void RefreshActiveTornado();
    // The strike: TornadoAttack with the fight level's damage.
    void DoDamage();

    engine::Vec3 GetRandomBodyPos(engine::Vec3 enemyPos);
    engine::Vec3 GetRandomFallbackBodyPos(engine::Vec3 enemyPos) const;

    // The shown weapon; nullptr when the weapon root has too few children for the level.
    WeaponProxy* ActiveWeapon() const;

    engine::Node* go = nullptr;
    engine::Node* Tran = nullptr;
    engine::Node* weaponRoot = nullptr;
    engine::Node* tornadoRoot = nullptr;
    TornadoFightInfo* info = nullptr;
    engine::ParticleSystem* upgradeFx = nullptr;
    std::vector<engine::Node*> tornadoList;
    std::vector<WeaponProxy*> weaponList;
    // The node carrying the tornado body trails aim at; nullptr when none was found.
    engine::Node* m_activeTornado = nullptr;
    bool canAttack = false;

private:
    engine::Node* FindBodyAmong(bool byName, int floors) const;
};

}  // namespace combat
