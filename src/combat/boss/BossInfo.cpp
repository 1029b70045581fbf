#include "combat/boss/BossInfo.h"

#include "framework/save/LocalSave.h"

namespace combat {

BossInfo::BossInfo(int world, int index, int maxHp) : worldID(world), Index(index), MaxHp(maxHp) {
    hpKey_ = GetSaveKey(BOSS_HP);
    m_hp = framework::LocalSave::GetInt(hpKey_, MaxHp);
}

void BossInfo::SetHp(int value) {
    m_hp = value;
    framework::LocalSave::SetInt(hpKey_, value);
}

std::string BossInfo::GetSaveKey(std::string_view tag) const {
    return "World_" + std::to_string(worldID) + "_" + std::to_string(Index) + "_" + std::string(tag);
}

// A boss whose table row gives no hit points counts as beaten rather than dividing by zero.
float BossInfo::GetHpRate() const {
    return MaxHp > 0 ? static_cast<float>(m_hp) / static_cast<float>(MaxHp) : 0.0f;
}

void BossInfo::DoDamage(int damage) {
    SetHp(m_hp - damage);
    if (m_hp <= 0) SetHp(0);
}

}  // namespace combat
