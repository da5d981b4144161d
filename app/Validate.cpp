#include "app/Validate.h"

#include <algorithm>
#include <filesystem>

#include "platform/content/Assets.h"
#include "game/ContentRules.h"
#include "platform/content/Template.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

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
    // Object templates live under templates/; the catalogue is a template at the top of catalogues/.
    for (const char* folder : {"templates", "catalogues"}) {
        fs::path dir = Assets::PathOf(folder);
        if (!fs::is_directory(dir)) continue;
        std::vector<std::string> found;
        auto add = [&](const fs::directory_entry& entry) {
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                found.push_back(entry.path().lexically_relative(Assets::Root()).generic_string());
        };
        if (std::string(folder) == "templates")
            for (auto& entry : fs::recursive_directory_iterator(dir)) add(entry);
        else
            for (auto& entry : fs::directory_iterator(dir)) add(entry);
        std::sort(found.begin(), found.end());
        templates.insert(templates.end(), found.begin(), found.end());
    }
    auto check = [&](const std::vector<std::string>& files, ContentKind kind) {
        for (auto& file : files) {
            auto fileErrors = CheckContentFile(file, kind);
            errors.insert(errors.end(), fileErrors.begin(), fileErrors.end());
        }
    };
    check(scenes, ContentKind::Scene);
    check(templates, ContentKind::Template);
    // Files of one kind anywhere under `folder`, sorted, as asset paths.
    auto filesUnder = [](const fs::path& folder, const char* extension) {
        std::vector<std::string> files;
        if (!fs::is_directory(folder)) return files;
        for (auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == extension)
                files.push_back(entry.path().lexically_relative(Assets::Root()).generic_string());
        std::sort(files.begin(), files.end());
        return files;
    };
    auto checkEach = [&](const std::vector<std::string>& files, auto&& read) {
        for (auto& file : files) {
            try {
                read(file);
            } catch (const ContentError& e) {
                errors.push_back(e);
            }
        }
    };
    // Fonts are read by the glyph reader only once checked: a damaged one is named here.
    checkEach(filesUnder(Assets::PathOf("fonts"), ".ttf"), [](const std::string& font) { Font::FromFile(font); });
    // The game decodes a picture only when it first draws it: a broken one is named here.
    checkEach(filesUnder(Assets::Root(), ".png"), [](const std::string& picture) { CheckPngFile(picture); });
    // Only content that loads can be held to the game's rules.
    if (errors.empty()) {
        auto ruleErrors = CheckGameRules();
        errors.insert(errors.end(), ruleErrors.begin(), ruleErrors.end());
    }
    return errors;
}

}  // namespace tt
