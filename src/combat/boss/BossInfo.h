#pragma once

#include <string>
#include <string_view>

namespace combat {

// One boss of one world: its table row and the hit points left, stored under
// "World_" + world + "_" + index + "_BOSS_HP" and written on every change. A dead boss stays
// at 0 until the whole game starts over (BossMgr then makes every boss whole again).
class BossInfo {
public:
    static constexpr std::string_view BOSS_HP = "BOSS_HP";

    BossInfo(int worldID, int index, int maxHp);

    int Hp() const { return m_hp; }
    void SetHp(int value);
    std::string GetSaveKey(std::string_view tag) const;
    float GetHpRate() const;
    // Hit points down by `damage`, never below 0.
    void DoDamage(int damage);
    bool IsDeath() const { return m_hp <= 0; }

    int worldID = 0;
    int Index = 0;
    int MaxHp = 0;

private:
    int m_hp = 0;
    // Written on every strike: made once. The world and index never change after construction.
    std::string hpKey_;
};

}  // namespace combat
