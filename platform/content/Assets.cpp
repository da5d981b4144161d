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
// Follows a parse to say where it stopped as a JSON pointer: the reader refuses a number past
// double's range ("speed": 1e999) before any field sees it, and the author needs the place.
class PathTracker final : public nlohmann::json_sax<Json> {
public:
    std::string pointer;  // where the parse stopped

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        Value();
        frames_.push_back({false, -1, {}});
        return true;
    }
    bool key(string_t& k) override {
        frames_.back().key = k;
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        Value();
        frames_.push_back({true, -1, {}});
        return true;
    }
    bool end_array() override { return End(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // The value that failed is the next one of the innermost container.
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            pointer += '/';
            if (f.array)
                pointer += std::to_string(i + 1 == frames_.size() ? f.index + 1 : f.index);
            else
                pointer += Escaped(f.key);
        }
        return false;
    }

private:
    struct Frame {
        bool array;        // an array (counts items) or an object (names members)
        long index;        // array: the item read last
        std::string key;   // object: the member being read
    };
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool End() {
        frames_.pop_back();
        return true;
    }
    static std::string Escaped(const std::string& key) {
        std::string out;
        for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        return out;
    }
    std::vector<Frame> frames_;
};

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
    } catch (const Json::out_of_range& e) {
        // A number too large for any field (past double's range): say where it stands.
        PathTracker tracker;
        Json::sax_parse(text, &tracker, Json::input_format_t::json, true, /*ignore_comments=*/true);
        std::string what = e.what();
        auto pos = what.find("] ");
        throw ContentError(relative, tracker.pointer,
                           "a number too large for any field (" + (pos == std::string::npos ? what : what.substr(pos + 2)) + ")");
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
