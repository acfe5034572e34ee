// velmarin-replay: runs the whole program on a virtual screen from a key script and writes what
// it shows (picture, text layer, screen calls, sample table).
#pragma once

#include <string>
#include <vector>

namespace velmarin {

inline constexpr int replay_exit_ok = 0;
inline constexpr int replay_exit_file_error = 1;
inline constexpr int replay_exit_usage = 2;

// Runs the command line (arguments without the program name): what the program prints on standard
// output (the end lines, --help, --version) is added to out, its complaints to err. Gives the exit
// status. The caller writes both texts: a test runs the program without starting a process.
int run_replay(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace velmarin
