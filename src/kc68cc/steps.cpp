// The build: each input compiled, translated and assembled in the temporary folder,
// then the link, and with --run the program under the emulator (here for Linux;
// m68000.cpp takes over after the objects for the bare 68000). The first input
// that fails stops the build, and nothing is linked or written then.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gas/gas.h"
#include "kc68cc/kc68cc.h"

namespace fs = std::filesystem;

namespace {

constexpr int status_success = 0;

// kc68's exit status when the source had errors.
constexpr int kc68_source_errors = 3;

std::string base_name(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// cc's name for an output made from a source: its base name with the suffix
// replaced.
std::string output_name(std::string_view source, std::string_view suffix) {
    std::string name = base_name(source);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0) name.erase(dot);
    return name + std::string(suffix);
}

// A tool's messages with the temporary files named as the user knows them.
std::string with_shown_names(const build_state& state, std::string text) {
    for (const auto& [temporary, shown] : state.shown_names) {
        for (size_t at = text.find(temporary); at != std::string::npos;
             at = text.find(temporary, at + shown.size()))
            text.replace(at, temporary.size(), shown);
    }
    return text;
}

// A program the build needs, or a message naming the Debian packages that have it
// and the command that installs them.
bool need_tool(const tool_desc& tool, std::string& path) {
    path = find_on_path(tool.command);
    if (!path.empty()) return true;
    std::string named;
    int count = 0;
    for (std::string_view rest = tool.packages; !rest.empty(); ++count) {
        const size_t blank = rest.find(' ');
        if (count > 0) named += " and ";
        named += rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    complain(std::string(tool.command) + " not found on the PATH; it is in the Debian package" +
             (count > 1 ? "s " : " ") + named + " (apt-get install --no-install-recommends " +
             std::string(tool.packages) + ")");
    return false;
}

bool has_input(const driver_options& options, input_kind kind) {
    return std::any_of(options.inputs.begin(), options.inputs.end(),
                       [kind](const input_file& input) { return input.kind == kind; });
}

// The bare 68000's run-time archive and linker script, which the build makes when
// the m68k binutils are there.
bool has_bare_68000_runtime(const std::string& share) {
    for (std::string_view file : {m68000_runtime_archive, m68000_linker_script}) {
        std::error_code failed;
        if (!fs::is_regular_file(share + "/" + std::string(file), failed)) {
            complain("the 68000 run-time's " + std::string(file) + " not found in " + share +
                     "; build kc68 again once the m68k binutils are installed");
            return false;
        }
    }
    return true;
}

// Every program and file the build will need, found before anything is done.
bool find_tools(build_state& state) {
    const driver_options& options = state.options;
    const target_desc& target = *options.target;
    const bool sources = has_input(options, input_c) || has_input(options, input_assembly);
    if (has_input(options, input_c)) {
        state.compiler = find_compiler();
        if (state.compiler.empty()) {
            complain("kc68 not found beside kc68cc (in " + own_directory() +
                     ") or on the PATH; install kc68 with kc68cc");
            return false;
        }
    }
    if (has_input(options, input_c) || options.stop == stop_program) {
        state.share = find_share_directory();
        if (state.share.empty()) {
            complain("the run-time and headers of kc68 (share/kc68) not found near " +
                     own_directory() + "; install kc68cc with them");
            return false;
        }
    }
    if ((sources && options.stop != stop_assembly) || options.stop == stop_program) {
        if (!need_tool(target.assembler, state.assembler)) return false;
    }
    if (options.stop == stop_program && !need_tool(target.linker, state.linker)) return false;
    if (options.stop == stop_program && target.machine == machine_bare_68000 &&
        !has_bare_68000_runtime(state.share))
        return false;
    return !options.run || need_tool(target.emulator, state.emulator);
}

// The files named on the command line exist and are not folders.
bool check_inputs(const driver_options& options) {
    for (const input_file& input : options.inputs) {
        if (input.kind == input_linker_option) continue;
        struct stat status;
        if (::stat(input.name.c_str(), &status) != 0) {
            complain(input.name + ": " + std::strerror(errno));
            return false;
        }
        if (S_ISDIR(status.st_mode)) {
            complain(input.name + ": is a directory");
            return false;
        }
    }
    return true;
}

bool replaces_input(const driver_options& options, const std::string& output) {
    for (const input_file& input : options.inputs) {
        std::error_code failed;
        if (input.kind != input_linker_option && fs::equivalent(input.name, output, failed)) {
            complain(output + " would replace the input file " + input.name);
            return true;
        }
    }
    return false;
}

// ---- Compiling -----------------------------------------------------------------------

// The lines of kc68's console that say more than the memory it released and the
// summary: files it could not use, internal inconsistencies, duplicate cases.
// After errors in the source, the internal inconsistencies (DIAG) are their
// consequences and only hide them, so they are left out then.
std::vector<std::string> console_notes(const std::string& console, bool source_errors) {
    std::vector<std::string> notes;
    size_t start = 0;
    while (start < console.size()) {
        size_t end = console.find('\n', start);
        if (end == std::string::npos) end = console.size();
        std::string line = console.substr(start, end - start);
        start = end + 1;
        for (std::string_view pool : {" releasing ", " -- "}) {
            const size_t at = line.find(pool);
            if (at != std::string::npos) line.erase(at);
        }
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (source_errors && line.find("DIAG - ") != std::string::npos) continue;
        notes.push_back(line.substr(first));
    }
    return notes;
}

// Says why kc68 did not compile a source: kc68 has shown its errors on standard
// error already (show_compiler_errors); this adds the files it could not use and
// the internal inconsistencies from its console.
void report_compile_failure(const std::string& name, int status, const std::string& console) {
    std::string text;
    std::string error;
    read_whole_file(console, text, error);
    if (status == kc68_source_errors) {
        complain(name + " has errors");
    } else if (status != 0) {
        complain("kc68 failed on " + name + " (exit status " + std::to_string(status) + ")");
    } else {
        complain("kc68 reported an internal inconsistency on " + name);
    }
    for (const std::string& note : console_notes(text, status == kc68_source_errors))
        show_text("kc68: " + note + "\n");
}

// What kc68 said on standard error: its errors, each at its file, line and column,
// and its own messages; after errors in the source without its note on the DIAG
// lines, which console_notes leaves out then.
void show_compiler_errors(const std::string& log, bool source_errors) {
    std::string text;
    std::string error;
    if (!read_whole_file(log, text, error)) return;
    std::string shown;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + start, end - start);
        start = end;
        if (source_errors && line.starts_with("kc68: ") &&
            line.find(": the DIAG lines ") != std::string_view::npos)
            continue;
        shown += line;
    }
    show_text(shown);
}

// Compiles a C file with kc68 into the input's own folder, as N.s there; the
// assembly file written, or empty. kc68 runs in the working directory and is given
// the source by its own name: include files are looked for in the working
// directory, beside the source, and in the -I directories, and its errors name the
// source as the user does.
std::string compile_source(build_state& state, const input_file& input, const std::string& folder,
                           size_t number) {
    const std::string assembly = folder + "/" + std::to_string(number) + ".s";
    std::vector<std::string> arguments = {state.compiler, "-q", "-o", assembly};
    for (std::string_view option : state.options.target->compiler_options)
        arguments.emplace_back(option);
    for (const std::string& directory : state.options.include_dirs)
        arguments.insert(arguments.end(), {"-I", directory});
    arguments.insert(arguments.end(), {"-I", state.share + "/include", input.name});
    const std::string console = folder + "/console";
    const std::string log = folder + "/errors";
    const int status = run_process(arguments, {.output = console, .error = log});
    // A build stopped by a signal ends quietly.
    if (status < 0 || stop_signal() != 0) return {};
    show_compiler_errors(log, status == kc68_source_errors);
    std::string text;
    std::string error;
    read_whole_file(console, text, error);
    std::error_code failed;
    if (status == 0 && fs::is_regular_file(assembly, failed) &&
        text.find("DIAG - ") == std::string::npos)
        return assembly;
    report_compile_failure(input.name, status, console);
    return {};
}

// ---- Translating and assembling --------------------------------------------------------

// Translates an assembly file in kc68's syntax and assembles it; the object file
// made, or empty. `shown` names the source in messages, `origin` the object.
std::string assemble(build_state& state, const std::string& source, const std::string& shown,
                     const std::string& origin, const std::string& folder) {
    std::string text;
    std::string error;
    if (!read_whole_file(source, text, error)) {
        complain(error);
        return {};
    }
    const gas_result result = translate_text(text, shown);
    for (const std::string& message : result.errors)
        show_text(message + "\n");
    if (!result.errors.empty()) return {};
    const std::string stem = folder + "/" + output_name(source, "");
    const std::string gnu = stem + ".gas.s";
    if (!write_whole_file(gnu, result.text, error)) {
        complain(error);
        return {};
    }
    state.shown_names.emplace_back(gnu, shown);
    std::vector<std::string> arguments = {state.assembler};
    for (std::string_view option : state.options.target->assembler_options)
        arguments.emplace_back(option);
    arguments.insert(arguments.end(), {"-o", stem + ".o", gnu});
    const std::string log = folder + "/as.log";
    const int status = run_process(arguments, {.error = log});
    show_log(state, log);
    if (status != 0) return {};
    state.shown_names.emplace_back(stem + ".o", origin);
    return stem + ".o";
}

// One input, as far as the build goes; false when it failed.
bool build_input(build_state& state, const input_file& input, size_t number) {
    const driver_options& options = state.options;
    if (input.kind == input_object || input.kind == input_linker_option) {
        if (options.stop == stop_program)
            state.link_inputs.push_back(input.name);
        else
            complain(input.name + ": not used, since -c and -S link nothing");
        return true;
    }
    if (input.kind == input_assembly && options.stop == stop_assembly) return true;
    const std::string folder = state.folder + "/" + std::to_string(number);
    std::error_code failed;
    fs::create_directory(folder, failed);
    std::string assembly = input.name;
    std::string shown = input.name;
    if (input.kind == input_c) {
        assembly = compile_source(state, input, folder, number);
        if (assembly.empty()) return false;
        shown = "kc68's assembly for " + input.name;
        if (options.stop == stop_assembly)
            return deliver(state, assembly,
                           options.output.empty() ? output_name(input.name, ".s") : options.output);
    }
    const std::string object = assemble(state, assembly, shown, input.name, folder);
    if (object.empty()) return false;
    if (options.stop == stop_object)
        return deliver(state, object,
                       options.output.empty() ? output_name(input.name, ".o") : options.output);
    state.link_inputs.push_back(object);
    return true;
}

// ---- Linking and running on Linux ------------------------------------------------------------------

// Links the objects with the run-time routine and the C library into the folder;
// the program, or empty.
std::string link_program(build_state& state) {
    const std::string folder = state.folder + "/runtime";
    std::error_code failed;
    fs::create_directory(folder, failed);
    const std::string source = state.share + "/cswitch.s";
    const std::string runtime = assemble(state, source, source, source, folder);
    if (runtime.empty()) return {};
    const std::string program = state.folder + "/a.out";
    std::vector<std::string> arguments = {state.linker};
    for (std::string_view option : state.options.target->linker_options)
        arguments.emplace_back(option);
    arguments.insert(arguments.end(), {"-o", program, runtime});
    arguments.insert(arguments.end(), state.link_inputs.begin(), state.link_inputs.end());
    const std::string log = state.folder + "/link.log";
    const int status = run_process(arguments, {.error = log});
    show_log(state, log);
    return status == 0 ? program : std::string();
}

// Runs the program under the emulator, with the driver's own standard streams;
// its exit status.
int run_program(const build_state& state, const std::string& program) {
    std::vector<std::string> arguments = {state.emulator, "-0", state.options.run_source, program};
    arguments.insert(arguments.end(), state.options.run_arguments.begin(),
                     state.options.run_arguments.end());
    const int status = run_process(arguments, {});
    return status < 0 ? status_failure : status;
}

}  // namespace

// Renamed into its place, or copied when the place is on another file system.
bool deliver(const build_state& state, const std::string& made, const std::string& destination) {
    if (replaces_input(state.options, destination)) return false;
    std::error_code failed;
    fs::rename(made, destination, failed);
    if (failed == std::errc::cross_device_link) {
        failed.clear();
        fs::copy_file(made, destination, fs::copy_options::overwrite_existing, failed);
    }
    if (failed) complain("cannot write " + destination + ": " + failed.message());
    return !failed;
}


int stopped() {
    const int number = stop_signal();
    return number == 0 ? 0 : 128 + number;
}

void show_text(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void show_log(const build_state& state, const std::string& log) {
    std::string text;
    std::string error;
    if (read_whole_file(log, text, error) && !text.empty())
        show_text(with_shown_names(state, std::move(text)));
}

void complain(std::string_view message) {
    std::string line = "kc68cc: ";
    line += message;
    line += '\n';
    show_text(line);
}

int build(const driver_options& options) {
    if (!check_inputs(options)) return status_failure;
    build_state state{options, {}, {}, {}, {}, {}, {}, {}, {}};
    if (!find_tools(state)) return status_failure;
    temp_folder folder;
    std::string error;
    if (!make_temp_folder(folder, error)) {
        complain(error);
        return status_failure;
    }
    state.folder = folder.path;
    for (size_t number = 0; number < options.inputs.size(); ++number) {
        const bool built = build_input(state, options.inputs[number], number + 1);
        if (int status = stopped()) return status;
        if (!built) return status_failure;
    }
    if (options.stop != stop_program) return status_success;
    if (options.target->machine == machine_bare_68000) return finish_bare_68000(state);
    const std::string program = link_program(state);
    if (int status = stopped()) return status;
    if (program.empty()) return status_failure;
    if (options.run) return run_program(state, program);
    const std::string destination = options.output.empty() ? "a.out" : options.output;
    return deliver(state, program, destination) ? status_success : status_failure;
}
