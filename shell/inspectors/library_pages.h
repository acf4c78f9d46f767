#pragma once
// The custom door, window and skylight styles take their pieces from the
// content panel's selected entry: choosing one brings the panel to the
// page of custom definitions, with its page choice locked while the tool
// that places them is current so the tool cannot lose its page.

#include <cstdint>

// For the custom style: shows the page with its first leaf category
// selected, locks the page choice when asked and unlocks it otherwise, and
// brings the panel forward (only when it is hidden, when asked). Any other
// style frees the page choice again.
void FollowStyleOnLibraryPage(bool custom, int32_t page, bool lockPageChoice, bool onlyWhenHidden);
