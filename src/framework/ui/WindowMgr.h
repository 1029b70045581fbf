#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/Singleton.h"
#include "engine/scene/Component.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/MaskItemView.h"
#include "framework/ui/WindowEnums.h"
#include "framework/ui/WindowRegistration.h"

namespace framework {

// Loads every window by name on first use ("ui/Win_" + name), keeps it for the rest of the run,
// and opens and closes it. Windows of one group (WindowInfo::group, 0 for none) exclude each
// other: opening one closes the others first.
//
//     WindowMgr::Instance().OpenWindow<ShopWindow>();
//     WindowMgr::Instance().CloseWindow("ShopWindow");
class WindowMgr : public engine::Singleton<WindowMgr> {
public:
    static constexpr std::string_view kMaskTemplate = "WindowMask";    // under "Prefab/ui/"
    static constexpr std::string_view kCloseTemplate = "WindowClose";  // under "Prefab/ui/"

    template <class T>
    void OpenWindow() {
        RegisterWindowType<T>();
        OpenWindow(T::kName);
    }
    template <class T>
    void CloseWindow() {
        CloseWindow(T::kName);
    }
    // Loads the window when needed, closes the other windows of its group and opens it on top
    // of its layer. Opening an open window does nothing.
    void OpenWindow(std::string_view name);
    // Closes an open window; closing a closed window, or one never loaded, does nothing.
    void CloseWindow(std::string_view name);
    // The back key: closes the most recently opened window that a tap outside would close too
    // (through its own CloseWindow). False when no open window is closable that way.
    bool CloseTopClosable();

    // The loaded window, loading it when absent; nullptr when its template is missing or has
    // no window component (both logged once, at the load).
    BaseWindow* GetWindow(std::string_view name);
    // The window if it has been loaded; never loads.
    BaseWindow* FindWindow(std::string_view name) const;

    // Closes every open window of the group, each through its own CloseWindow().
    void CloseGroupWindow(int group);
    // Whether any open window is on that layer.
    bool IsOpen(WindowType type) const;
    bool IsWindowOpen(std::string_view name) const;
    // Names of the open windows, in the order they were opened.
    const std::vector<std::string>& OpenList() const { return openList_; }

    void Init() {}
    // Forgets every window, the open list and the masks. The forgotten objects are destroyed,
    // so none is left on screen or on the bus out of the manager's reach.
    void Clear();

    // A free mask, or a new one from "Prefab/ui/WindowMask"; nullptr when that is missing.
    // The caller places it and marks it used.
    MaskItemView* TakeMask();
    const std::vector<std::unique_ptr<MaskItemView>>& MaskItemViews() const { return maskItemViewList_; }

private:
    struct LoadedWindow {
        engine::ComponentRef<BaseWindow> window;  // empty when the template had no window component
        engine::WeakRef<engine::Node> node;       // empty when the template was missing
        bool missing = false;
    };

    BaseWindow* InstantiateWin(std::string_view name);
    static void PlaceOnLayer(engine::Node& windowNode, WindowType type);

    std::map<std::string, LoadedWindow, std::less<>> allList_;
    std::vector<std::string> openList_;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList_;
};

}  // namespace framework
