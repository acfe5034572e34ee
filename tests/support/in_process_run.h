// The whole program run inside the test, as velmarin-replay runs it and as the program fuzzer
// checks it: a virtual screen fed the runner's key script, behind the fuzzers' counting screen,
// so that a key leading to endless screen calls ends the run, marked as hung, not the suite.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/counting_screen.h"
#include "platform/display_model.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "settings/program.h"

namespace velmarin::testing {

// A virtual screen that keeps what it showed each time the program asked for a key: what the
// student saw before pressing it.
class WatchedScreen : public VirtualScreen {
public:
    using VirtualScreen::VirtualScreen;

    std::string read_key() override {
        shown_at_keys_.push_back(model());
        return VirtualScreen::read_key();
    }

    // One screen for each key asked for; after a run that used up its script, the last one is
    // the screen left waiting for a key beyond it.
    const std::vector<DisplayModel>& shown_at_keys() const { return shown_at_keys_; }

private:
    std::vector<DisplayModel> shown_at_keys_;
};

struct InProcessRun {
    explicit InProcessRun(const std::vector<std::string>& keys)
        : screen(keys), counted(screen, CallLimits{}), program(counted), end(run_program(program)) {}

    // The screen at the end of the run, as the runner's --png and --text write it.
    const DisplayModel& model() const { return screen.model(); }
    // A single key led to more screen calls than any graph needs.
    bool hung() const { return counted.hung(); }
    // The runner's "end: waiting": the program asked for a key beyond the script, neither hung
    // nor cut off by the counting screen's limit on a whole run.
    bool waiting() const { return end == ProgramEnd::screen_gone && !hung() && !counted.cut_off(); }

    // The screens that asked for a key in this mode, in order.
    std::vector<const DisplayModel*> shown_in_mode(int mode) const {
        std::vector<const DisplayModel*> found;
        for (const DisplayModel& shown : screen.shown_at_keys()) {
            if (shown.mode() == mode) found.push_back(&shown);
        }
        return found;
    }

    WatchedScreen screen;
    CountingScreen counted;
    Program program;  // the settings and the sample table as the run left them
    ProgramEnd end;
};

// The program run on a key script in the runner's syntax (--keys), from its title screen until it
// ends or asks for a key beyond the script. On the heap: the sample table alone is 46 kB.
inline std::unique_ptr<InProcessRun> run_in_process(std::string_view script) {
    const KeyScript parsed = parse_key_script(script);
    EXPECT_EQ(parsed.error, "") << script;
    return std::make_unique<InProcessRun>(parsed.keys);
}

}  // namespace velmarin::testing
