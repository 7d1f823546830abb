// The private temporary folder of one build: every intermediate file goes into it,
// and it goes with all it holds when the build ends, however it ends.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "kc68cc/kc68cc.h"

namespace {

// kc68 names its outputs by cutting its argument at the first dot, directory part
// included, so the folder's path must have none: $TMPDIR when it is an absolute
// path without a dot, otherwise /tmp.
std::string temp_parent() {
    const char* chosen = std::getenv("TMPDIR");
    if (chosen != nullptr && chosen[0] == '/' && std::strchr(chosen, '.') == nullptr) return chosen;
    return "/tmp";
}

}  // namespace

bool make_temp_folder(temp_folder& folder, std::string& error) {
    std::string pattern = temp_parent();
    if (!pattern.ends_with('/')) pattern += '/';
    pattern += "kc68cc-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder " + pattern + ": " + std::strerror(errno);
        return false;
    }
    folder.path = pattern;
    return true;
}

temp_folder::~temp_folder() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
