#pragma once

namespace ui {

// Gives the camera the main window's answers (its node, its drag hint and its floor panel's
// state) in place of the neutral ones. The main window is looked up at every question and never
// loaded by one.
void InstallCameraAnswers();

}  // namespace ui
