#pragma once

#include <string_view>

#include "engine/Singleton.h"
#include "framework/bus/MsgArgs.h"

namespace framework {

// Which one-time tutorial hints the player has completed. Each flag goes from false to true once
// and is stored at once; only erasing the whole save brings a hint back.
class GuideMgr : public engine::Singleton<GuideMgr> {
public:
    static constexpr std::string_view GUIDE_CLICK_KEY = "GUIDECLICK";
    static constexpr std::string_view GUIDE_DRAG_KEY = "GUIDE_DRAG";
    static constexpr std::string_view GUIDE_UPGRADE_TORNADO_KEY = "GUIDE_UPGRADE_TORNADO";

    // Reads the flags (false when absent) and listens for GuideClick and GuideDrag.
    void Init();
    void Clear() { ClearMsg(); }

    bool GuideClick() const { return m_guideClick; }
    void SetGuideClick(bool value);
    bool GuideDrag() const { return m_guideDrag; }
    void SetGuideDrag(bool value);
    bool GuideUpgradeTornado() const { return m_guideUpgradeTornado; }
    void SetGuideUpgradeTornado(bool value);

private:
    void InitMsg();
    void ClearMsg();
    void OnGuideClick(const MsgArgs& args);
    void OnGuideDrag(const MsgArgs& args);

    bool m_guideClick = false;
    bool m_guideDrag = false;
    bool m_guideUpgradeTornado = false;
};

}  // namespace framework
