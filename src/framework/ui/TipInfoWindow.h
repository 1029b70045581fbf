#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace framework {

// Base of the confirmation tips: a panel with a title, an icon, an OK button with a label and a
// close button, at fixed paths under "Root/BG". Subclasses fill in what the buttons do.
template <class T>
class TipInfoWindow : public BaseWindowWrapper<T> {
public:
    void InitCtrl() override {
        btnClose = this->template FindCtrl<engine::ui::Button>("Root/BG/btnClose");
        btnOK = this->template FindCtrl<engine::ui::Button>("Root/BG/btnOK");
        txtTitle = this->template FindCtrl<engine::ui::Text>("Root/BG/title");
        txtOK = this->template FindCtrl<engine::ui::Text>("Root/BG/btnOK/Text");
        imgIcon = this->template FindCtrl<engine::ui::Image>("Root/BG/icon");
    }

    void InitBtn() override {
        if (btnClose) btnClose->AddListener([this] { OnCloseClick(); });
        if (btnOK) btnOK->AddListener([this] { OnOKClick(); });
    }

    virtual void OnOKClick() {}
    virtual void OnCloseClick() {}

protected:
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnOK = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtOK = nullptr;
    engine::ui::Image* imgIcon = nullptr;
};

}  // namespace framework
