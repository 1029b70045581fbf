#pragma once

namespace city {

// Makes every city component known to templates by its class name. Registering again updates
// the entries.
void RegisterCityComponents();

}  // namespace city
