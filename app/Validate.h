// Validate: `tidetail --validate`: loads every scene and template file, checks every font under
// fonts/, and reports every error.
// Depends on: content, ui (Font), the game's content rules.
#pragma once
#include <string>
#include <vector>

#include "platform/content/ContentError.h"

namespace tt {

// Checks the build list, every scene it names, every template under templates/ and every font
// under fonts/; returns all the errors found.
std::vector<ContentError> ValidateContent();

}  // namespace tt
