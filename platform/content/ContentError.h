// ContentError: a broken content file, with the file, the JSON path and what was expected.
// Depends on: nothing.
#pragma once
#include <stdexcept>
#include <string>

namespace tt {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, std::string reason)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + reason),
          file_(std::move(file)), jsonPath_(std::move(jsonPath)), reason_(std::move(reason)) {}
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;     // the content file, relative to the asset root
    std::string jsonPath_; // JSON pointer to the offending value ("/objects/2/components/0/speed")
    std::string reason_;   // what was wrong or expected
};

}  // namespace tt
