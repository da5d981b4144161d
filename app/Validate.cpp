#include "app/Validate.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/Assets.h"
#include "platform/content/Template.h"

namespace tt {

std::vector<ContentError> ValidateContent() {
    std::vector<ContentError> errors;
    std::vector<std::string> scenes, templates;
    try {
        for (auto& entry : LoadBuildList()) scenes.push_back(entry.file);
    } catch (const ContentError& e) {
        errors.push_back(e);
    }
    namespace fs = std::filesystem;
    fs::path templateDir = Assets::PathOf("templates");
    if (fs::is_directory(templateDir)) {
        std::vector<std::string> found;
        for (auto& entry : fs::recursive_directory_iterator(templateDir))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                found.push_back(fs::relative(entry.path(), Assets::Root()).generic_string());
        std::sort(found.begin(), found.end());
        templates = std::move(found);
    }
    auto check = [&](const std::vector<std::string>& files, ContentKind kind) {
        for (auto& file : files) {
            auto fileErrors = CheckContentFile(file, kind);
            errors.insert(errors.end(), fileErrors.begin(), fileErrors.end());
        }
    };
    check(scenes, ContentKind::Scene);
    check(templates, ContentKind::Template);
    return errors;
}

}  // namespace tt
