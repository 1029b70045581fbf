/*
 * Loads windows by name, keeps them in allList_ and records in openList_ which are open, in
 * opening order. GetWindow loads through InstantiateWin when there is no entry or its object has
 * been destroyed, while FindWindow only looks. An entry is made even when loading fails, so a
 * missing template is not tried again on the next request. OpenWindow and CloseWindow by name
 * change openList_ before they call the window's DoOpen or DoClose.
 */
#include "framework/ui/WindowMgr.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/template/Instantiate.h"
#include "framework/data/LocalAssetMgr.h"
#include "framework/ui/UIRootTwoD.h"
#include "framework/ui/WindowInfo.h"

namespace framework {

namespace {
constexpr std::string_view kOpenFailed = "open window fail window is null ";

std::string MissingTemplateText(std::string_view name) {
    return "无法获得窗口" + std::string(name) + "资源！";
}

// Accepts null, which the weak references in Clear give for objects already gone.
void DestroyNode(engine::Node* node) {
    if (node && node->GetScene()) node->GetScene()->Destroy(node);
}
}  // namespace

void WindowMgr::OpenWindow(std::string_view name) {
    BaseWindow* window = GetWindow(name);
    if (!window) {
        engine::Log::Error(std::string(kOpenFailed) + std::string(name));
        return;
    }
    if (window->HasOpen()) return;
    // The group is closed before the new name joins openList_, so the snapshot taken there holds
    // only windows opened earlier.
    if (const int group = window->Info()->group; group != 0) CloseGroupWindow(group);
    openList_.emplace_back(name);
    window->node().SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(std::string_view name) {
    const auto it = allList_.find(name);
    // A window never loaded cannot be open: closing it must not load it.
    if (it == allList_.end()) return;
    const LoadedWindow& loaded = it->second;
    BaseWindow* window = loaded.window.Get();
    if (!window) {
        // An entry marked missing, or whose object is still alive, has no window component to
        // close.
        if (loaded.missing || loaded.node) {
            engine::Log::Error(std::string(kOpenFailed) + std::string(name));
        } else {
            std::erase(openList_, name);  // its object was destroyed: nothing left to close
        }
        return;
    }
    if (!window->HasOpen()) return;
    std::erase(openList_, name);
    window->DoClose(true);
}

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    const auto it = allList_.find(name);
    if (it != allList_.end()) {
        const LoadedWindow& loaded = it->second;
        // A failed load answers nullptr from here without another try; only an entry whose object
        // has gone goes on to the reload.
        if (loaded.missing || loaded.node) return loaded.window.Get();
        // Someone destroyed the window's object: load it afresh.
        std::erase(openList_, name);
        allList_.erase(it);
    }
    return InstantiateWin(name);
}

BaseWindow* WindowMgr::FindWindow(std::string_view name) const {
    const auto it = allList_.find(name);
    return it == allList_.end() ? nullptr : it->second.window.Get();
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view name) {
    RegisterWindowComponents();
    // The entry is made before anything can fail, so each early return below leaves its result on
    // record for GetWindow.
    LoadedWindow& loaded = allList_[std::string(name)];
    const engine::Template* source = LocalAssetMgr::Instance().Load_UI(name);
    if (!source) {
        engine::Log::Error(MissingTemplateText(name));
        loaded.missing = true;
        return nullptr;
    }
    engine::Node* node = engine::Instantiate(*source);
    if (!node) {
        loaded.missing = true;
        return nullptr;
    }
    node->SetName("Win_" + std::string(name));
    // Loaded hidden, because GetWindow may load a window that is not being opened.
    node->SetActive(false);
    loaded.node = node->Weak();
    BaseWindow* window = node->GetComponent<BaseWindow>();
    if (!window) {
        engine::Log::Error("预制上没有挂对应的脚本:" + std::string(name));
        WindowInfo* info = node->GetComponent<WindowInfo>();
        // Without a window component the layer is read from WindowInfo directly, or falls back to
        // Normal.
        PlaceOnLayer(*node, info ? info->windowType : WindowType::Normal);
        return nullptr;
    }
    // Stored before Create, so a lookup by name from inside Create already finds this window.
    loaded.window = engine::ComponentRef<BaseWindow>(window);
    window->Create();
    PlaceOnLayer(*node, window->Info()->windowType);
    return window;
}

void WindowMgr::PlaceOnLayer(engine::Node& windowNode, WindowType type) {
    engine::Node* panel = UIRootTwoD::Instance().Panel(type);
    if (!panel) {
        engine::Log::Error("window " + windowNode.Name() + ": no layer for window type " +
                           std::to_string(static_cast<int>(type)));
        return;
    }
    windowNode.SetParent(panel, false);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Closing changes openList_, and a window's CloseWindow may do more than close itself.
    const std::vector<std::string> snapshot = openList_;
    for (const std::string& name : snapshot) {
        BaseWindow* window = FindWindow(name);
        // OpenWindow does not call this for group 0, which would match the ungrouped windows here.
        if (window && window->Info()->group == group) window->CloseWindow();
    }
}

bool WindowMgr::IsOpen(WindowType type) const {
    return std::any_of(openList_.begin(), openList_.end(), [&](const std::string& name) {
        BaseWindow* window = FindWindow(name);
        // A name can outlive its window's object in openList_, hence the null check.
        return window && window->Info()->windowType == type;
    });
}

bool WindowMgr::IsWindowOpen(std::string_view name) const {
    return std::find(openList_.begin(), openList_.end(), name) != openList_.end();
}

// Reuses the first free mask and creates one only when all are in use. A failed creation adds
// nothing to the list, so the next call tries again.
MaskItemView* WindowMgr::TakeMask() {
    for (const auto& view : maskItemViewList_) {
        if (view->IsFree()) return view.get();
    }
    const engine::Template* source = LocalAssetMgr::Instance().Load_UIPrefab(kMaskTemplate);
    if (!source) return nullptr;
    engine::Node* node = engine::Instantiate(*source);
    if (!node) return nullptr;
    node->SetActive(false);
    auto view = std::make_unique<MaskItemView>();
    view->ItemGO = node->Weak();
    // Held by pointer, so a mask handed out earlier keeps its address when the vector grows.
    maskItemViewList_.push_back(std::move(view));
    return maskItemViewList_.back().get();
}

void WindowMgr::Clear() {
    for (auto& [name, loaded] : allList_) {
        // Each window is abandoned while its object still exists; the lists are emptied only after
        // the objects are destroyed.
        if (BaseWindow* window = loaded.window.Get()) window->Abandon();
        DestroyNode(loaded.node.Get());
    }
    for (const auto& view : maskItemViewList_) DestroyNode(view->Node());
    allList_.clear();
    openList_.clear();
    maskItemViewList_.clear();
}

bool WindowMgr::CloseTopClosable() {
    // Walks from the newest to the oldest: with A and B closable and C not, opened in that order,
    // B is closed.
    for (auto it = openList_.rbegin(); it != openList_.rend(); ++it) {
        BaseWindow* window = FindWindow(*it);
        if (window && window->Info() && window->Info()->closeOnEmpty) {
            window->CloseWindow();
            // Returns at once, since closing may erase from openList_ and leave the iterator
            // invalid.
            return true;
        }
    }
    return false;
}

}  // namespace framework
