#pragma once

#include "engine/math/Vec3.h"

namespace ui {

// What the main window and the floor panel ask of the fight tornado's strengthen panel, which
// shares the bottom of the screen with the floor list. combat::StrengthenPanel implements it and
// is attached through MainWindow::AttachStrengthenPanel; until one is attached the main window
// only shows, hides and places the "Root/Strengthen" node itself.
class StrengthenPanelLink {
public:
    virtual ~StrengthenPanelLink() = default;

    // The main window opened (takes the current world's fight model, refreshes the buttons).
    virtual void OnOpen() = 0;
    virtual void OnClose() = 0;
    // Prices, greys and texts again (also on every gold change).
    virtual void RefreshButton() = 0;
    // A boss arrived: the tutorial finger, unless that tutorial is done.
    virtual void Guide() = 0;
    virtual void SetActive(bool active) = 0;
    // Slides to a world position in 0.5 s, replacing a running slide.
    virtual void Move(engine::Vec3 position) = 0;
    // Stops the slide and jumps to the world position.
    virtual void SetPos(engine::Vec3 position) = 0;
};

}  // namespace ui
