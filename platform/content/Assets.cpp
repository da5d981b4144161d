#include "platform/content/Assets.h"

#include <fstream>

namespace tt {
namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = "assets";
    return root;
}

// Turns a byte offset into "line L, column C" for parse errors.
std::string LineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

void Assets::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }
const std::filesystem::path& Assets::Root() { return RootPath(); }
std::filesystem::path Assets::PathOf(std::string_view relative) { return RootPath() / std::filesystem::path(relative); }

std::string Assets::ReadText(const std::string& relative) {
    if (relative.empty() || relative.find("..") != std::string::npos || relative.front() == '/')
        throw ContentError(relative, "", "asset paths are relative to the asset root and stay inside it");
    std::ifstream in(PathOf(relative), std::ios::binary);
    if (!in) throw ContentError(relative, "", "cannot open " + PathOf(relative).string());
    // One read of the whole file: copying through the stream buffer costs ten times as much in
    // WebAssembly, where every content file is read at start-up.
    std::string text;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        in.seekg(0, std::ios::beg);
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) throw ContentError(relative, "", "cannot read " + PathOf(relative).string());
    return text;
}

Json Assets::ReadJson(const std::string& relative) {
    std::string text = ReadText(relative);
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's message starts with "[json.exception.parse_error.101] parse error at line ..."
        auto pos = what.find(": ");
        std::string reason = (pos == std::string::npos) ? what : what.substr(pos + 2);
        throw ContentError(relative, "", "invalid JSON at " + LineAndColumn(text, e.byte ? e.byte - 1 : 0) + ": " + reason);
    }
}

std::map<std::type_index, Assets::AnyLoader>& Assets::Loaders() {
    static std::map<std::type_index, AnyLoader> loaders;
    return loaders;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Assets::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    return cache;
}

void Assets::ClearCache() { Cache().clear(); }

}  // namespace tt
