#pragma once

namespace monetisation {

// Makes the reward-count badge and the purchase waiting window known to the component registry,
// so the window templates can name them.
void RegisterMonetisationComponents();

}  // namespace monetisation
