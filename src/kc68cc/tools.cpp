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
volatile std::sig_atomic_t running_child_stopped_hard = 0;
volatile std::sig_atomic_t limit_reached = 0;

void note_signal(int number) {
    noted_signal = number;
    if (running_child <= 0) return;
    // The terminal sends SIGINT and SIGQUIT to the whole process group, the child
    // included; a signal sent to the driver alone is passed on, so that the child
    // ends and the driver can clean up after it. A child that ignores such signals
    // (hatari) is killed whichever came.
    if (running_child_stopped_hard)
        ::kill(static_cast<pid_t>(running_child), SIGKILL);
    else if (number != SIGINT && number != SIGQUIT)
        ::kill(static_cast<pid_t>(running_child), number);
}

// SIGALRM: the running child has reached its time limit.
void note_time_limit(int) {
    if (running_child <= 0) return;
    limit_reached = 1;
    ::kill(static_cast<pid_t>(running_child), SIGKILL);
}

// The command as a shell would read it, with the variables added to its
// environment before it, for -v.
void print_command(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment) {
    std::string line;
    for (const std::vector<std::string>* words : {&environment, &arguments}) {
        for (const std::string& argument : *words) {
            if (!line.empty()) line += ' ';
            const bool plain = !argument.empty() &&
                               argument.find_first_not_of(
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

// The child's standard streams as the record asks.
bool set_streams(posix_spawn_file_actions_t& actions, const child_streams& streams) {
    if (!streams.input.empty() &&
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, streams.input.c_str(),
                                         O_RDONLY, 0) != 0)
        return false;
    if (!redirect(actions, STDOUT_FILENO, streams.output)) return false;
    if (streams.error_descriptor >= 0)
        return posix_spawn_file_actions_adddup2(&actions, streams.error_descriptor,
                                                STDERR_FILENO) == 0;
    return redirect(actions, STDERR_FILENO, streams.error);
}

// The driver's environment with the record's variables added, each replacing one
// of the same name.
std::vector<std::string> child_environment(const std::vector<std::string>& added) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        const std::string_view name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& addition : added)
            replaced = replaced || std::string_view(addition).starts_with(name);
        if (!replaced) variables.emplace_back(variable);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
}

std::vector<char*> pointers_to(const std::vector<std::string>& texts) {
    std::vector<char*> vector;
    for (const std::string& text : texts)
        vector.push_back(const_cast<char*>(text.c_str()));
    vector.push_back(nullptr);
    return vector;
}

void set_alarm_handler() {
    struct sigaction action = {};
    action.sa_handler = note_time_limit;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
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
    pid_t child = 0;
    if (!start_process(arguments, streams, child)) return -1;
    return finish_process(child, arguments[0]);
}

bool start_process(const std::vector<std::string>& arguments, const child_streams& streams,
                   pid_t& child) {
    if (show_commands) print_command(arguments, streams.environment);
    std::vector<char*> vector = pointers_to(arguments);
    const std::vector<std::string> variables = child_environment(streams.environment);
    std::vector<char*> environment = pointers_to(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int failed = set_streams(actions, streams)
                           ? posix_spawn(&child, vector[0], &actions, nullptr, vector.data(),
                                         streams.environment.empty() ? environ : environment.data())
                           : ENOMEM;
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        complain("cannot run " + arguments[0] + ": " + std::strerror(failed));
        return false;
    }
    limit_reached = 0;
    running_child_stopped_hard = streams.stopped_hard;
    running_child = child;
    if (streams.time_limit > 0) {
        set_alarm_handler();
        ::alarm(static_cast<unsigned>(streams.time_limit));
    }
    return true;
}

int finish_process(pid_t child, const std::string& command) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            ::alarm(0);
            running_child = 0;
            complain("lost " + command + ": " + std::strerror(errno));
            return -1;
        }
    }
    ::alarm(0);
    running_child = 0;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

bool time_limit_reached() {
    return limit_reached != 0;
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
