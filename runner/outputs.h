// The files velmarin-replay writes of a run: the trace and the animation stream into theirs while
// the program runs; the others are written from what the run left, one row of a table each.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/animation.h"
#include "files/animation_recorder.h"
#include "files/gif_file.h"
#include "files/output_file.h"
#include "platform/trace_screen.h"
#include "platform/virtual_screen.h"
#include "runner/options.h"
#include "settings/main_flow.h"

namespace velmarin {

// The animation of the run, made while it runs: the recorder sits between the program and the
// virtual screen, and the frames stream into the file as they are made.
struct AnimationOutput {
    AnimationOutput(ScreenServices& screen, const DisplayModel& model, const PictureOptions& options,
                    const std::string& path);

    OutputFile file;
    GifWriter gif;
    Animation animation;
    AnimationRecorder recorder;
};

// Every screen call as the tracer passes it on, streamed to the file; a file that cannot be made
// takes every line and keeps none, and is reported with the others after the run.
struct TraceOutput {
    TraceOutput(ScreenServices& screen, const std::string& path);

    OutputFile file;
    OutputFileBuffer buffer;
    std::ostream stream;
    TraceScreen tracer;
};

struct FailedOutput {
    std::string path;
    std::string reason;  // as the C library words it; may be empty
};

class RunOutputs {
public:
    // Opens the files that are written during the run.
    RunOutputs(const ReplayOptions& options, const PictureOptions& pictures, VirtualScreen& screen);

    // The screen the program is to draw on: the virtual one, behind the recorder and the tracer.
    ScreenServices& program_screen();

    // After the run: every file asked for, each in its place only when all of it was written;
    // gives those that could not be, in the order of the options' table.
    std::vector<FailedOutput> write(const Program& program, ProgramEnd end);

private:
    const ReplayOptions& options_;
    const PictureOptions& pictures_;
    VirtualScreen& screen_;
    std::optional<AnimationOutput> animation_;
    std::optional<TraceOutput> trace_;
};

}  // namespace velmarin
