// Whole files in and out: the kc68-gas command and kc68cc read a file at once and
// write its translation at once, so that nothing is written for a refused file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "gas/gas.h"

namespace {

bool is_standard_stream(const std::string& name) {
    return name.empty() || name == "-";
}

// A file closed whatever happens; standard streams are left open.
struct open_file {
    FILE* file = nullptr;
    bool owned = false;
    ~open_file() {
        if (owned && file != nullptr) std::fclose(file);
    }
};

std::string reason(std::string_view what, const std::string& name, int number) {
    std::string message(what);
    message += is_standard_stream(name) ? std::string("standard stream") : name;
    message += ": ";
    message += std::strerror(number);
    return message;
}

}  // namespace

bool read_whole_file(const std::string& name, std::string& text, std::string& error) {
    open_file in;
    if (is_standard_stream(name)) {
        in.file = stdin;
    } else {
        in.file = std::fopen(name.c_str(), "rb");
        in.owned = true;
        if (in.file == nullptr) {
            error = reason("cannot open ", name, errno);
            return false;
        }
    }
    text.clear();
    char block[1 << 16];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, in.file)) > 0)
        text.append(block, got);
    if (std::ferror(in.file)) {
        error = reason("cannot read ", name, errno);
        return false;
    }
    return true;
}

bool write_whole_file(const std::string& name, std::string_view text, std::string& error) {
    open_file out;
    if (is_standard_stream(name)) {
        out.file = stdout;
    } else {
        out.file = std::fopen(name.c_str(), "wb");
        out.owned = true;
        if (out.file == nullptr) {
            error = reason("cannot create ", name, errno);
            return false;
        }
    }
    bool written = std::fwrite(text.data(), 1, text.size(), out.file) == text.size();
    written = std::fflush(out.file) == 0 && written;
    if (out.owned) {
        written = std::fclose(out.file) == 0 && written;
        out.file = nullptr;
    }
    if (!written) error = reason("cannot write ", name, errno);
    return written;
}
