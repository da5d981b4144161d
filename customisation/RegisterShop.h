// RegisterShop: registers the shop's, the settings menu's and the water's component types and
// their button operations, so content can name them. The app calls it once at start-up.
// Depends on: content (ComponentTypes, Operations).
#pragma once

namespace tt {

void RegisterShopTypes();

}  // namespace tt
