/*
 * Describes the user-interface components to the ComponentRegistry singleton, pairing each
 * authored name with a pointer to the member that holds the value. The one public function fetches
 * the registry, passes it to three helpers and registers Image itself between them. Templates
 * refer to the quoted strings, so a C++ member can be renamed freely, while changing its string
 * breaks the templates that use it. Enum members bring a table from names to enumerators, so the
 * numeric order of an enum does not matter here.
 */
#include "engine/ui/UiComponents.h"

#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
void RegisterLayout(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("drawTurned", &RectTransform::drawTurned);
    // The sortingOrder also decides who gets the pointer: RaycastUi tries the highest first, so a
    // canvas at 5 is searched before one at 0. World-space canvases are left out of that search
    // whatever their order.
    registry.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Enum("renderMode", &Canvas::renderMode,
              {{"ScreenSpace", CanvasRenderMode::ScreenSpace}, {"WorldSpace", CanvasRenderMode::WorldSpace}})
        .Field("unitsPerWorldUnit", &Canvas::unitsPerWorldUnit);
    // With blocksRaycasts off, the pointer passes through the whole subtree; with interactable
    // off, the subtree still stops the pointer but gets no events.
    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    // No fields: the mask clips to the rect of its own node, so being present and enabled is all
    // it has to say.
    registry.Register<RectMask>("RectMask");
    registry.Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("paddingLeft", &GridLayoutGroup::paddingLeft)
        .Field("paddingRight", &GridLayoutGroup::paddingRight)
        .Field("paddingTop", &GridLayoutGroup::paddingTop)
        .Field("paddingBottom", &GridLayoutGroup::paddingBottom)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Enum("startCorner", &GridLayoutGroup::startCorner,
              {{"UpperLeft", GridCorner::UpperLeft},
               {"UpperRight", GridCorner::UpperRight},
               {"LowerLeft", GridCorner::LowerLeft},
               {"LowerRight", GridCorner::LowerRight}});
}

void RegisterText(ComponentRegistry& registry) {
    // Values are registered raw and their rules apply on reading: a minFontSize of 0 stays 0 here,
    // and MinFontSize() turns it into 13 for a fontSize of 25. A new TextAlignment value needs its
    // own row below to have a name.
    registry.Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Enum("alignment", &Text::alignment,
              {{"UpperLeft", TextAlignment::UpperLeft},
               {"UpperCenter", TextAlignment::UpperCenter},
               {"UpperRight", TextAlignment::UpperRight},
               {"MiddleLeft", TextAlignment::MiddleLeft},
               {"MiddleCenter", TextAlignment::MiddleCenter},
               {"MiddleRight", TextAlignment::MiddleRight},
               {"LowerLeft", TextAlignment::LowerLeft},
               {"LowerCenter", TextAlignment::LowerCenter},
               {"LowerRight", TextAlignment::LowerRight}})
        .Field("richText", &Text::richText)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize);
}

void RegisterInteraction(ComponentRegistry& registry) {
    // Listeners are code, hooked up at run time; only the switch is authored.
    registry.Register<Button>("Button").Field("interactable", &Button::interactable);
    // Nothing to author, yet it must be registered so that a template can name it and code can
    // later find it on the node.
    registry.Register<EventTrigger>("EventTrigger");
}
}  // namespace

void RegisterUiComponents() {
    // Looked up on each call, not kept in a static, so a call after a singleton reset fills the
    // current instance.
    ComponentRegistry& registry = ComponentRegistry::Instance();
    RegisterLayout(registry);
    RegisterText(registry);
    // Here rather than in a helper: the fill amount is private (Image keeps it clamped) and this
    // function is Image's friend.
    registry.Register<Image>("Image")
        .Field("atlas", &Image::atlas)
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Enum("type", &Image::type,
              {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}})
        .Enum("fillMethod", &Image::fillMethod,
              {{"Horizontal", FillMethod::Horizontal},
               {"Vertical", FillMethod::Vertical},
               {"Radial360", FillMethod::Radial360}})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("preserveAspect", &Image::preserveAspect);
    RegisterInteraction(registry);
}

}  // namespace engine::ui
