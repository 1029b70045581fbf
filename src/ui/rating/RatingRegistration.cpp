/*
 * Registers the rating window's type; callers need not include the window's header.
 */
#include "ui/rating/RatingRegistration.h"

#include "framework/ui/WindowRegistration.h"
#include "ui/rating/RateWindow.h"

namespace ui {

void RegisterRatingWindows() { framework::RegisterWindowType<RateWindow>(); }

}  // namespace ui
