// Entry of velmarin-replay, the headless runner: hands the command line to run_replay. The runner
// is started once per picture, so it writes through stdio: the standard C++ streams would cost
// more to set up than the program takes to run.
#include <cstdio>
#include <string>
#include <vector>

#include "runner/failed_writes.h"
#include "runner/replay.h"
#include "runner/standard_output.h"

int main(int argc, char** argv) {
    velmarin::let_writes_fail();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string out;
    std::string err;
    int status = velmarin::run_replay(args, out, err);
    if (!velmarin::standard_output_written("velmarin-replay", out) && status == velmarin::replay_exit_ok)
        status = velmarin::replay_exit_file_error;
    std::fwrite(err.data(), 1, err.size(), stderr);
    return status;
}
