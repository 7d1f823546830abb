// Finding kc68, the GNU tools and the files that come with kc68, and running the
// tools as child processes from argument vectors (never through a shell).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kc68cc/kc68cc.h"

extern char** environ;

bool show_commands = false;

namespace {

bool is_executable_file(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// ---- Signals ------------------------------------------------------------------------

volatile std::sig_atomic_t noted_signal = 0;
volatile std::sig_atomic_t running_child = 0;

void note_signal(int number) {
    noted_signal = number;
    // The terminal sends SIGINT and SIGQUIT to the whole process group, the child
    // included; a signal sent to the driver alone is passed on, so that the child
    // ends and the driver can clean up after it.
    if (running_child > 0 && number != SIGINT && number != SIGQUIT)
        ::kill(static_cast<pid_t>(running_child), number);
}

// The command as a shell would read it, for -v.
void print_command(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        const bool plain =
            !argument.empty() && argument.find_first_not_of(
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"
                                     "opqrstuvwxyz0123456789_./=:,+-%@") == std::string::npos;
        if (plain) {
            line += argument;
            continue;
        }
        line += '\'';
        for (char c : argument)
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Where a child's stream goes, when it goes to a file.
bool redirect(posix_spawn_file_actions_t& actions, int descriptor, const std::string& path) {
    return path.empty() ||
           posix_spawn_file_actions_addopen(&actions, descriptor, path.c_str(),
                                            O_WRONLY | O_CREAT | O_TRUNC, 0644) == 0;
}

}  // namespace

std::string own_directory() {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) return self.parent_path().string();
    return ".";
}

std::string find_share_directory() {
    const std::filesystem::path own = own_directory();
    // Installed: PREFIX/bin/kc68cc with PREFIX/share/kc68; in a build folder, the
    // build copies the files into share/kc68 beside the programs.
    for (const std::filesystem::path& candidate :
         {own.parent_path() / "share" / "kc68", own / "share" / "kc68"}) {
        std::error_code failed;
        if (std::filesystem::is_regular_file(candidate / "cswitch.s", failed))
            return candidate.lexically_normal().string();
    }
    return {};
}

std::string find_compiler() {
    const std::string beside = own_directory() + "/kc68";
    if (is_executable_file(beside)) return beside;
    return find_on_path("kc68");
}

std::string find_on_path(std::string_view command) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        std::string candidate = folder.empty() ? std::string(".") : std::string(folder);
        candidate += '/';
        candidate += command;
        if (is_executable_file(candidate)) return candidate;
        if (colon == std::string_view::npos) return {};
        folders.remove_prefix(colon + 1);
    }
}

int run_process(const std::vector<std::string>& arguments, const child_streams& streams) {
    if (show_commands) print_command(arguments);
    std::vector<char*> vector;
    for (const std::string& argument : arguments)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    pid_t child = 0;
    int failed = redirect(actions, STDOUT_FILENO, streams.output) &&
                         redirect(actions, STDERR_FILENO, streams.error)
                     ? posix_spawn(&child, vector[0], &actions, nullptr, vector.data(), environ)
                     : ENOMEM;
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        complain("cannot run " + arguments[0] + ": " + std::strerror(failed));
        return -1;
    }
    running_child = child;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            running_child = 0;
            complain("lost " + arguments[0] + ": " + std::strerror(errno));
            return -1;
        }
    }
    running_child = 0;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

void catch_stop_signals() {
    for (int number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        struct sigaction previous;
        // A signal ignored when the driver started stays ignored, by its children too.
        if (::sigaction(number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = note_signal;
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, nullptr);
    }
}

int stop_signal() {
    return noted_signal;
}
