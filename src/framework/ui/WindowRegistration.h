#pragma once

#include <string>

#include "engine/template/ComponentRegistry.h"

namespace framework {

// Window components must be known to the component registry before their template is first
// read: a template names its components by class, and a class the registry does not know is
// skipped (and the template is cached without it).
//
// A concrete window registers itself under its name, with its authored fields if it has any,
// by hiding BaseWindowWrapper's RegisterType:
//
//     class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
//     public:
//         static constexpr std::string_view kName = "LoadingWindow";
//         static void RegisterType() { RegisterWindow<LoadingWindow>().Field("waitTime", &LoadingWindow::waitTime); }
//         ...
//     };
//
// WindowMgr::OpenWindow<T>() and T::Instance() call it before loading; a window opened only by
// name must be registered beforehand (RegisterWindowType<T>()).

// WindowInfo, UIRootTwoD and ZarvoMsgTipWindow, when the registry does not know them yet.
void RegisterWindowComponents();

// Registers T under its window name and returns the builder for its fields.
template <class T>
engine::ComponentTypeBuilder<T> RegisterWindow() {
    return engine::ComponentRegistry::Instance().Register<T>(std::string(T::kName));
}

// T::RegisterType(), once per registry.
template <class T>
void RegisterWindowType() {
    if (!engine::ComponentRegistry::Instance().Find(T::kName)) T::RegisterType();
}

}  // namespace framework
