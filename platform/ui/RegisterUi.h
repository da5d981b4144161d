// RegisterUi: makes the UI layer's component kinds and asset kinds known to content.
// Depends on: ComponentTypes, Assets.
#pragma once

namespace tt {

// Components "Canvas", "RectTransform", "Label", "UIImage", "Button", "GridLayout",
// "HorizontalLayout", "ScrollView", "WorldLabel"; assets Sprite (PNG or "shape/<name>") and
// Font (.ttf).
void RegisterUiTypes();

}  // namespace tt
