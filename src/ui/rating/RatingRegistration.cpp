#include "ui/rating/RatingRegistration.h"

namespace ui {

void RegisterRatingWindows() {}

}  // namespace ui
