// The steps of the bare 68000 target after the objects are made: the link with
// the run-time's archive by its linker script, the ROM image (rom_image.cpp), and
// either the image delivered or, with --run, the image run on hatari's
// cycle-exact 68000, whose output stream is taken apart as it comes
// (frames.cpp). The run-time and the machine are described in
// runtime/m68000/README.md.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gas/gas.h"
#include "kc68cc/kc68cc.h"

namespace fs = std::filesystem;

const std::string_view m68000_runtime_archive = "m68000/libkc68rt.a";
const std::string_view m68000_linker_script = "m68000/rom.ld";

namespace {

// The exit status of a run that did not end within its time limit, as timeout's.
constexpr int status_time_limit = 124;
constexpr int default_time_limit = 10;

// The line hatari writes when the program asks it to quit with its status.
constexpr std::string_view exit_line = "NatFeats: exit(";

// hatari's command line: a strict 68000 in an Atari ST with 1 MB of RAM whose
// operating system ROM is the program, and the native features through which the
// program writes and ends.
constexpr std::string_view hatari_options[] = {
    "--fast-forward", "yes", "--sound",   "off", "--machine", "st",  "--cpulevel", "0",
    "--cpu-exact",    "yes", "--compatible", "yes", "--addr24", "yes", "--memsize", "1",
    "--natfeats",     "yes",
};

// ---- The link and the image ---------------------------------------------------------

// The linker's inputs: -Wl,A,B is the cc form of the linker's own options A B.
void add_link_inputs(const build_state& state, std::vector<std::string>& arguments) {
    for (const std::string& input : state.link_inputs) {
        if (!input.starts_with("-Wl,")) {
            arguments.push_back(input);
            continue;
        }
        std::string_view rest = std::string_view(input).substr(4);
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            arguments.emplace_back(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
}

// Links the objects with the run-time's archive by its script; the linked ELF
// file, or empty.
std::string link_rom_program(build_state& state) {
    const std::string program = state.folder + "/program.elf";
    std::vector<std::string> arguments = {state.linker, "-T",
                                          state.share + "/" + std::string(m68000_linker_script),
                                          "-o", program};
    add_link_inputs(state, arguments);
    arguments.push_back(state.share + "/" + std::string(m68000_runtime_archive));
    const std::string log = state.folder + "/link.log";
    const int status = run_process(arguments, {.error = log});
    show_log(state, log);
    return status == 0 ? program : std::string();
}

// The driver's standard input, read until it holds more than `limit` bytes (more
// cannot fit the ROM anyway), or none when it is a terminal: a program on the
// 68000 cannot wait for typing.
bool read_standard_input(size_t limit, std::string& input) {
    input.clear();
    if (::isatty(STDIN_FILENO)) return true;
    char block[1 << 16];
    while (input.size() <= limit) {
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got == 0) return true;
        if (got < 0 && errno == EINTR && stop_signal() == 0) continue;
        // A closed standard input is an empty one.
        if (got < 0 && errno == EBADF) return true;
        if (got < 0) {
            if (stop_signal() == 0) complain(std::string("cannot read standard input: ") +
                                             std::strerror(errno));
            return false;
        }
        input.append(block, static_cast<size_t>(got));
    }
    return true;
}

// argv as the run-time reads it: each argument followed by a NUL, argv[0] first.
std::string argument_bytes(const driver_options& options) {
    std::string bytes = options.run_source;
    bytes += '\0';
    for (const std::string& argument : options.run_arguments) {
        bytes += argument;
        bytes += '\0';
    }
    return bytes;
}

// ---- The run ----------------------------------------------------------------------------

// The time limit of a run: KC68_RUN_TIMEOUT seconds, or the default.
bool time_limit(int& seconds) {
    seconds = default_time_limit;
    const char* text = std::getenv("KC68_RUN_TIMEOUT");
    if (text == nullptr || *text == '\0') return true;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0 || value > 86400) {
        complain("KC68_RUN_TIMEOUT must be a number of seconds from 1 to 86400, not " +
                 std::string(text));
        return false;
    }
    seconds = static_cast<int>(value);
    return true;
}

std::string hex_address(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", address);
    return text;
}

// A line of the user's debugger file with every {NAME} replaced by the address of
// the symbol NAME; false with a message when the program has no such symbol.
bool replace_symbols(const linked_program& program, std::string& line) {
    for (size_t open = line.find('{'); open != std::string::npos; open = line.find('{', open)) {
        const size_t close = line.find('}', open);
        if (close == std::string::npos) break;
        const std::string name = line.substr(open + 1, close - open - 1);
        uint32_t address = 0;
        if (!find_symbol_address(program, name, address)) {
            complain("KC68_RUN_DEBUGGER: the program has no symbol " + name);
            return false;
        }
        const std::string value = hex_address(address);
        line.replace(open, close + 1 - open, value);
        open += value.size();
    }
    return true;
}

// The commands for hatari's debugger (--parse): with --cycles, breakpoints at the
// start of main and where the run-time has the emulator quit (kc68_stop), each
// printing the emulator's cycle counter and letting the run go on; then the lines
// of the file KC68_RUN_DEBUGGER names, if any. The script's name, empty when
// there is nothing to do, or false with a message.
bool write_debugger_script(const build_state& state, const linked_program& program,
                           std::string& script) {
    const char* extra = std::getenv("KC68_RUN_DEBUGGER");
    script.clear();
    if (!state.options.cycles && (extra == nullptr || *extra == '\0')) return true;
    std::string text;
    std::string error;
    if (state.options.cycles) {
        const std::string counter = state.folder + "/count.ini";
        if (!write_whole_file(counter, "e CycleCounter\n", error)) {
            complain(error);
            return false;
        }
        for (std::string_view name : {"main", "kc68_stop"}) {
            uint32_t address = 0;
            if (!find_symbol_address(program, name, address)) {
                complain("--cycles: the program has no " + std::string(name));
                return false;
            }
            text += "b pc = " + hex_address(address) + " :trace :once :file " + counter + "\n";
        }
    }
    if (extra != nullptr && *extra != '\0') {
        std::string lines;
        if (!read_whole_file(extra, lines, error)) {
            complain("KC68_RUN_DEBUGGER: " + error);
            return false;
        }
        size_t start = 0;
        while (start < lines.size()) {
            const size_t end = std::min(lines.find('\n', start), lines.size());
            std::string line = lines.substr(start, end - start);
            start = end + 1;
            if (!replace_symbols(program, line)) return false;
            text += line + "\n";
        }
    }
    script = state.folder + "/debugger.ini";
    if (!write_whole_file(script, text, error)) {
        complain(error);
        return false;
    }
    return true;
}

// Writes what the decoder has of the program's output on the driver's own
// streams, in the order the program wrote it.
void pass_output(frame_decoder& decoder) {
    for (const frame_piece& piece : decoder.pieces) {
        FILE* stream = piece.stream == frame_stderr ? stderr : stdout;
        std::fwrite(piece.text.data(), 1, piece.text.size(), stream);
        std::fflush(stream);
    }
    decoder.pieces.clear();
}

// Reads hatari's standard error until it ends, passing the program's output on.
void follow_output(int descriptor, frame_decoder& decoder) {
    char block[4096];
    while (true) {
        const ssize_t got = ::read(descriptor, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        decode_frames(decoder, std::string_view(block, static_cast<size_t>(got)));
        pass_output(decoder);
    }
}

// After the run: the cycles from the start of main to kc68_stop, as read by the
// debugger, on standard error.
void report_cycles(const frame_decoder& decoder) {
    const std::vector<uint32_t> values = debugger_values(decoder.outside);
    if (values.size() < 2) {
        complain("the cycles were not counted (the program did not reach its end)");
        return;
    }
    show_text(std::to_string(static_cast<uint32_t>(values.back() - values.front())) + " cycles\n");
}

// The run ended without the program's exit: what hatari said, for the user.
void report_early_end(const build_state& state, int status, const frame_decoder& decoder) {
    complain("hatari ended with status " + std::to_string(status) +
             " before the program did; its messages:");
    std::string said = decoder.outside;
    std::string more;
    std::string error;
    if (read_whole_file(state.folder + "/hatari.out", more, error)) said += more;
    show_text(said);
}

// Runs the image on hatari with the driver's time limit; the program's exit status.
int run_on_hatari(const build_state& state, const linked_program& program,
                  const std::string& image) {
    int seconds = 0;
    std::string script;
    if (!time_limit(seconds) || !write_debugger_script(state, program, script))
        return status_failure;
    // hatari keeps files (its NVRAM's contents) under HOME.
    const std::string home = state.folder + "/home";
    std::error_code failed;
    fs::create_directory(home, failed);
    std::vector<std::string> arguments = {state.emulator};
    for (std::string_view option : hatari_options) arguments.emplace_back(option);
    arguments.insert(arguments.end(), {"--tos", image, "--log-file", state.folder + "/hatari.log"});
    if (!script.empty()) arguments.insert(arguments.end(), {"--parse", script});
    int descriptors[2];
    if (::pipe2(descriptors, O_CLOEXEC) != 0) {
        complain(std::string("cannot make a pipe: ") + std::strerror(errno));
        return status_failure;
    }
    const child_streams streams = {
        .input = "/dev/null",
        .output = state.folder + "/hatari.out",
        .error_descriptor = descriptors[1],
        .environment = {"HOME=" + home, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
        .time_limit = seconds,
        .stopped_hard = true,
    };
    pid_t child = 0;
    const bool started = start_process(arguments, streams, child);
    ::close(descriptors[1]);
    frame_decoder decoder;
    if (started) follow_output(descriptors[0], decoder);
    ::close(descriptors[0]);
    if (!started) return status_failure;
    const int status = finish_process(child, state.emulator);
    if (const char* log = std::getenv("KC68_RUN_DEBUGGER_LOG"); log != nullptr && *log != '\0') {
        std::string error;
        if (!write_whole_file(log, decoder.outside, error)) complain(error);
    }
    if (time_limit_reached()) {
        complain("no end within " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
                 " (KC68_RUN_TIMEOUT sets the limit)");
        return status_time_limit;
    }
    if (int signal_status = stopped()) return signal_status;
    if (status < 0) return status_failure;
    if (decoder.outside.find(exit_line) == std::string::npos) {
        report_early_end(state, status, decoder);
        return status == 0 ? status_failure : status;
    }
    if (state.options.cycles) report_cycles(decoder);
    return status;
}

}  // namespace

int finish_bare_68000(build_state& state) {
    const driver_options& options = state.options;
    const std::string linked = link_rom_program(state);
    if (int status = stopped()) return status;
    if (linked.empty()) return status_failure;
    std::string file;
    std::string error;
    linked_program program;
    if (!read_whole_file(linked, file, error) || !read_linked_program(file, program, error)) {
        complain("the linked program cannot be made a ROM image: " + error);
        return status_failure;
    }
    std::string input;
    if (options.run && !read_standard_input(rom_size, input)) {
        const int status = stopped();
        return status != 0 ? status : status_failure;
    }
    std::string image;
    if (!make_rom_image(program, input, options.run ? argument_bytes(options) : std::string(),
                        image, error)) {
        complain(error);
        return status_failure;
    }
    const std::string made = state.folder + "/program.img";
    if (!write_whole_file(made, image, error)) {
        complain(error);
        return status_failure;
    }
    if (options.run) return run_on_hatari(state, program, made);
    return deliver(state, made, options.output.empty() ? "a.out" : options.output)
               ? 0
               : status_failure;
}
