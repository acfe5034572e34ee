// A program of the project started as a process of its own, with SIGPIPE and SIGXFSZ at their
// default effect whatever the tests were started with: a test of how a program meets a closed
// pipe or the file size limit must not pass on an ignored signal inherited from its shell.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace velmarin::testing {

struct Spawned {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::filesystem::path in = "/dev/null";
    std::optional<std::filesystem::path> out;  // nothing: a pipe whose reading end is already closed
    std::filesystem::path err = "/dev/null";
};

// Runs the program to its end: its exit status, or -1 when a signal ended it.
inline int run_spawned(const Spawned& how) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, how.in.c_str(), O_RDONLY, 0);
    int pipe_ends[2] = {-1, -1};
    if (how.out) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, how.out->c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else {
        EXPECT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
        ::close(pipe_ends[0]);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, how.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& arg : how.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int started = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(started, 0) << how.argv[0];
    if (started != 0) return -1;
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace velmarin::testing
