// velmarin-replay: runs the whole program on a virtual screen from a key script and writes what
// it shows (picture, text layer, screen calls, sample table).
#pragma once

#include <string>
#include <vector>

namespace velmarin {

inline constexpr int replay_exit_ok = 0;
inline constexpr int replay_exit_file_error = 1;
inline constexpr int replay_exit_usage = 2;

// The usage text that --help prints.
std::string replay_usage();

// Runs the command line (arguments without the program name); the end lines are added to out,
// complaints to err. Returns the exit status.
int run_replay(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace velmarin
