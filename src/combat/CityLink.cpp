/*
 * Starts the link with a city scene already in place.
 */
#include "combat/CityLink.h"

namespace combat {

CityLink::CityLink() : scene_(MakeCityScene()) {}

}  // namespace combat
