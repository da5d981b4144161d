// RegisterScreens: registers the screen components, the in-run effects controller and the
// operations their buttons bind to, so content can name them.
// Depends on: content.
#pragma once

namespace tt {

void RegisterScreenTypes();

}  // namespace tt
