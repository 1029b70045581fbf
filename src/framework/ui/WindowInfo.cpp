/*
 * Describes WindowInfo to the component registry, so that templates can set its fields by name.
 * Enum fields get a table from authored text to value, and the plain fields are bound directly by
 * member pointer.
 */
#include "framework/ui/WindowInfo.h"

#include "engine/template/ComponentRegistry.h"

namespace framework {

void WindowInfo::Register() {
    auto builder = engine::ComponentRegistry::Instance().Register<WindowInfo>("WindowInfo");
    builder.Enum("windowType", &WindowInfo::windowType,
                 {{"Normal", WindowType::Normal},
                  {"Modal", WindowType::Modal},
                  {"Tips", WindowType::Tips},
                  {"System", WindowType::System}});
    // Pairs an authored field name with its member, so the opening and closing animations share
    // one table of names. A new animation type is added there once and holds for both.
    struct AnimField {
        const char* name;
        OpenAnimType WindowInfo::*member;
    };
    for (const AnimField& field : {AnimField{"openAnimType", &WindowInfo::openAnimType},
                                   AnimField{"closeAnimType", &WindowInfo::closeAnimType}}) {
        builder.Enum(field.name, field.member,
                     {{"None", OpenAnimType::None},
                      {"Position", OpenAnimType::Position},
                      {"Scale", OpenAnimType::Scale},
                      {"Alpha", OpenAnimType::Alpha},
                      {"ScaleAndAlpha", OpenAnimType::ScaleAndAlpha},
                      {"Custom", OpenAnimType::Custom}});
    }
    // These names are what templates spell, so renaming one here means changing the templates too.
    builder.Field("animTime", &WindowInfo::animTime)
        .Field("closeOnEmpty", &WindowInfo::closeOnEmpty)
        .Field("mask", &WindowInfo::mask)
        .Field("defaultPos", &WindowInfo::defaultPos)
        .Field("openPos", &WindowInfo::openPos)
        .Field("group", &WindowInfo::group);
}

}  // namespace framework
