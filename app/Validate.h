// Validate: `tidetail --validate`: loads every scene and template file and reports every error.
// Depends on: content.
#pragma once
#include <string>
#include <vector>

#include "platform/content/ContentError.h"

namespace tt {

// Checks the build list, every scene it names and every template under templates/;
// returns all the errors found.
std::vector<ContentError> ValidateContent();

}  // namespace tt
