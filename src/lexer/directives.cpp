// The include and define directives, handled by the line reader as it meets a line
// that begins with "#". The directive is read with the ordinary scanner.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "lexer/lexer.h"

namespace {

// The directories of the -I options, in order, each ending with "/".
std::vector<std::string> include_directories;

// The directory of the file being read at each include depth, as a prefix of a
// path: empty for a file named without a directory, otherwise ending with "/".
std::string reading_directories[max_include_depth + 1];

// The names by which the include files of the compilation were opened. Each stays
// until the compilation ends, since the place of an error names its file; a deque
// does not move them as it grows.
std::deque<std::string> included_names;

// The directory part of a path, up to and with its last "/"; empty when it has none.
std::string_view directory_of(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// True when the writer's file is the file with this device and inode number.
bool is_written_to(const text_writer& out, const struct stat& file) {
    struct stat status;
    return out.file != nullptr && ::fstat(fileno(out.file), &status) == 0 &&
           status.st_dev == file.st_dev && status.st_ino == file.st_ino;
}

// Opens an include file for reading. Only a regular file that is not already being
// read is taken: a device such as /dev/zero or a pipe could never end or could
// block, and since there are no conditional directives, a file that includes
// itself (directly or through others) would only repeat itself up to the nesting
// limit. Nor are the assembly file and the listing being written taken, which
// would feed the compiler its own output. The file is opened without waiting, so
// that a pipe with no writer cannot hold the compiler before it is refused.
FILE* open_include_file(const char* name) {
    int fd = ::open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        is_source_being_read(status.st_dev, status.st_ino) || is_written_to(asm_file, status) ||
        is_written_to(listing_file, status)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "r");
    if (file == nullptr) ::close(fd);
    return file;
}

// Tries the places an include file may be, in their order, and opens the first
// that holds a file that can be read; `path` is then the name it was opened by.
FILE* find_include_file(std::string_view name, std::string& path) {
    path = name;
    if (FILE* file = open_include_file(path.c_str())) return file;
    // A name from the root is only ever the one file.
    if (name.empty() || name.front() == '/') return nullptr;
    const std::string& including = reading_directories[include_depth];
    if (!including.empty()) {
        path = including;
        path += name;
        if (FILE* file = open_include_file(path.c_str())) return file;
    }
    for (const std::string& directory : include_directories) {
        path = directory;
        path += name;
        if (FILE* file = open_include_file(path.c_str())) return file;
    }
    return nullptr;
}

}  // namespace

void add_include_directory(std::string_view directory) {
    std::string& added = include_directories.emplace_back(directory);
    if (!added.empty() && added.back() != '/') added += '/';
}

void clear_include_directories() {
    include_directories.clear();
}

void set_main_source_name(const char* name) {
    reading_directories[0] = directory_of(name);
    included_names.clear();
    current_piece.file_name = name;
}

int handle_directive() {
    // The scanner begins with the character after the "#", so blanks may stand
    // between it and the directive name, which may also come from a macro.
    ++line_cursor;
    current_char = ' ';
    // The directive is read while the scanner is on its way to the next token, or
    // rarely in the middle of one (a long line whose next piece begins with "#"):
    // that token's place is taken back afterwards.
    const source_position saved_position = token_position();
    bool saved_expansion = expand_macros;
    expand_macros = true;
    next_token();
    int16_t depth_before = include_depth;
    if (current_token == tok_ident && std::strcmp(token_name, "include") == 0) {
        include_file();
    } else if (current_token == tok_ident && std::strcmp(token_name, "define") == 0) {
        define_macro();
    } else {
        report_error(err_bad_directive, {}, current_token == tok_ident ? token_name_text() : "");
    }
    expand_macros = saved_expansion;
    set_token_position(saved_position);
    // A successful include has listed its line already and switched files.
    return include_depth == 0 && include_depth == depth_before;
}

void include_file() {
    next_token();
    if (current_token != tok_string_const) {
        report_error(err_include_without_string);
        return;
    }
    if (include_depth >= max_include_depth) {
        report_error(err_cannot_include, "include files nested deeper than 10", string_text);
        return;
    }
    std::string path;
    FILE* file = find_include_file(string_text, path);
    if (file == nullptr) {
        report_error(err_cannot_include, "no readable include file of that name", string_text);
        return;
    }
    const std::string& name = included_names.emplace_back(std::move(path));
    push_include_file(file, name.c_str());
    reading_directories[include_depth] = directory_of(name);
}

void define_macro() {
    // The name is taken as written: a name that is already a macro is not
    // replaced (it is a second definition, error 5), and a keyword is a name.
    expand_macros = false;
    next_token();
    expand_macros = true;
    if (current_token != tok_ident && !(current_token >= tok_int && current_token < tok_eof)) {
        report_error(err_define_without_name);
        return;
    }
    // The text begins with the second character after the name (the first is in
    // current_char, normally the blank that separates the two) and runs to the
    // end of the line, newline included. A macro lives as long as the file.
    const pool_scope in_global(global_pool);
    auto* macro = pool_new<symbol>();
    macro->name = save_string(token_name_text());
    macro->text = save_string(std::string_view(line_cursor));
    add_symbol(macro, macro_table);
}
