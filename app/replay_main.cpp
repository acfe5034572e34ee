// Entry of velmarin-replay, the headless runner: hands the command line to run_replay.
#include <iostream>
#include <string>
#include <vector>

#include "app/replay.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return velmarin::run_replay(args, std::cout, std::cerr);
}
