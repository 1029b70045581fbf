#pragma once

#include <string_view>

#include "framework/ui/BaseWindow.h"
#include "framework/ui/WindowMgr.h"
#include "framework/ui/WindowRegistration.h"

namespace framework {

// Base of the concrete windows. T names itself: `static constexpr std::string_view kName =
// "ShopWindow";` (its template is then "ui/Win_ShopWindow").
template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    // The window of type T, loaded (not opened) on first use; nullptr when it cannot be had.
    // Asked of the manager each time rather than kept here, so it never outlives the window.
    static T* Instance() {
        RegisterWindowType<T>();
        return dynamic_cast<T*>(WindowMgr::Instance().GetWindow(T::kName));
    }

    // Registers T under its name without fields; a window with authored fields hides this
    // with its own RegisterType (see WindowRegistration.h).
    static void RegisterType() { RegisterWindow<T>(); }

    std::string_view WindowName() const override { return T::kName; }
};

}  // namespace framework
