// AssetFile: the reading context of a render asset file (material, texture), so field readers
// report errors with the file and JSON path. Asset files hold no object references.
// Depends on: Reflect.
#pragma once
#include <string>

#include "platform/content/Reflect.h"

namespace tt {

class AssetFile final : public LoadContext {
public:
    explicit AssetFile(std::string file) : file_(std::move(file)) {}
    const std::string& file() const override { return file_; }
    GameObject* ResolveObject(std::string_view) override { return nullptr; }

private:
    std::string file_;  // relative to the asset root
};

}  // namespace tt
