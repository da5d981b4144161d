#include <unistd.h>

#include <map>
#include <system_error>

#include "tests/fuzz/FuzzTargets.h"

namespace tt::fuzz {

std::filesystem::path ScratchFolder(const std::string& purpose) {
    namespace fs = std::filesystem;
    static std::map<std::string, fs::path> made;
    auto it = made.find(purpose);
    std::error_code ec;
    if (it == made.end()) {
        // /dev/shm keeps the many small writes off the disk where there is one.
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path folder = base / ("tt-fuzz-" + purpose + "-" + std::to_string(::getpid()));
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        it = made.emplace(purpose, folder).first;
        // Removed when the process ends normally; a crashed run leaves it for a look.
        static struct Cleanup {
            ~Cleanup() {
                std::error_code e;
                for (auto& [name, path] : made) fs::remove_all(path, e);
            }
        } cleanup;
        return folder;
    }
    for (const auto& entry : fs::directory_iterator(it->second)) fs::remove_all(entry.path(), ec);
    return it->second;
}

}  // namespace tt::fuzz
