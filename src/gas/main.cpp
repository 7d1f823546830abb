// kc68-gas: rewrites an assembly file in kc68's syntax in the syntax of the GNU
// assembler for the m68k; gas/gas.h lists the rules.
//
//     kc68-gas [-o OUTPUT] [INPUT]
//
// INPUT defaults to standard input, OUTPUT to standard output. When a line is not
// one of the forms kc68 writes, every such line is named on standard error with its
// line number, nothing is written and the exit status is 1.
#include <cstdio>
#include <string>
#include <string_view>

#include "gas/gas.h"

namespace {

constexpr int status_success = 0;
constexpr int status_failure = 1;
constexpr int status_usage = 2;

constexpr std::string_view usage_text =
    "usage: kc68-gas [-o OUTPUT] [INPUT]\n"
    "Rewrites an assembly file in kc68's syntax (INPUT, or standard input) in the\n"
    "syntax of the GNU assembler for the m68k (OUTPUT, or standard output), one line\n"
    "for one line. A line kc68 would not write is named with its number; nothing is\n"
    "written then, and the exit status is 1.\n";

int usage_error(std::string_view why) {
    std::fprintf(stderr, "kc68-gas: %.*s\nusage: kc68-gas [-o OUTPUT] [INPUT]\n",
                 static_cast<int>(why.size()), why.data());
    return status_usage;
}

void say(const std::string& message) {
    std::fprintf(stderr, "kc68-gas: %s\n", message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string input;
    std::string output;
    bool input_named = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fwrite(usage_text.data(), 1, usage_text.size(), stdout);
            return status_success;
        }
        if (argument == "-o") {
            if (i + 1 == argc) return usage_error("-o needs a file name");
            output = argv[++i];
        } else if (argument.starts_with('-') && argument != "-") {
            return usage_error(std::string("unknown option ") + argv[i]);
        } else if (input_named) {
            return usage_error("only one input file");
        } else {
            input = argument;
            input_named = true;
        }
    }
    std::string text;
    std::string error;
    if (!read_whole_file(input, text, error)) {
        say(error);
        return status_failure;
    }
    const gas_result result =
        translate_text(text, input.empty() || input == "-" ? "<stdin>" : input);
    for (const std::string& message : result.errors)
        say(message);
    if (!result.errors.empty()) return status_failure;
    if (!write_whole_file(output, result.text, error)) {
        say(error);
        return status_failure;
    }
    return status_success;
}
