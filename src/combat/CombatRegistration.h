#pragma once

namespace combat {

// Makes the fight's scene behaviours and its stage window known to the component registry, so
// their templates can name them. Idempotent.
void RegisterCombatComponents();

}  // namespace combat
