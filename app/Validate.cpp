#include "app/Validate.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/Assets.h"
#include "platform/content/Template.h"

namespace tt {

std::vector<ContentError> ValidateContent() {
    std::vector<ContentError> errors;
    std::vector<std::string> files;
    try {
        for (auto& entry : LoadBuildList()) files.push_back(entry.file);
    } catch (const ContentError& e) {
        errors.push_back(e);
    }
    namespace fs = std::filesystem;
    fs::path templates = Assets::PathOf("templates");
    if (fs::is_directory(templates)) {
        std::vector<std::string> found;
        for (auto& entry : fs::recursive_directory_iterator(templates))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                found.push_back(fs::relative(entry.path(), Assets::Root()).generic_string());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    for (auto& file : files) {
        auto fileErrors = CheckContentFile(file);
        errors.insert(errors.end(), fileErrors.begin(), fileErrors.end());
    }
    return errors;
}

}  // namespace tt
