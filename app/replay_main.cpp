// Entry of velmarin-replay, the headless runner: hands the command line to run_replay. The runner
// is started once per picture, so it writes through stdio: the standard C++ streams would cost
// more to set up than the program takes to run.
#include <cstdio>
#include <string>
#include <vector>

#include "app/replay.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string out;
    std::string err;
    const int status = velmarin::run_replay(args, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return status;
}
