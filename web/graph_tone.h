// The last graph as a tone: pitch for y from left to right, from the sample table and what each
// derivative drew, for the page to schedule on Web Audio parameters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "graph/graph_record.h"
#include "graph/sample_table.h"

namespace velmarin {

// min y sounds at the low pitch, max y at the high one, on a logarithmic scale between.
inline constexpr double tone_low_hz = 200.0;
inline constexpr double tone_high_hz = 1600.0;
inline constexpr double tone_seconds = 3.0;  // columns 0 to 640

// From `column` on, the tone glides to `hz` (0: silent from there until the next point).
struct TonePoint {
    double column = 0.0;
    double hz = 0.0;

    bool operator==(const TonePoint&) const = default;
};

struct GraphTone {
    int order = 0;  // 0: f itself, else the derivative of that order
    std::vector<TonePoint> points;
    std::vector<double> crossings;  // columns where the curve crosses y = 0: a tick each

    // Some column sounds: the curve is on the window somewhere.
    bool audible() const {
        for (const TonePoint& point : points) {
            if (point.hz > 0) return true;
        }
        return false;
    }
};

// The pitch of a value; 0 where it is undefined (NaN) or off the window.
double tone_hz(double value, double min_y, double max_y);

// The curve of f (order 0) or the derivative of `order` as it was drawn, at every visited column.
GraphTone graph_tone(const SampleTable& samples, const GraphRecord& record, const Settings& settings,
                     int order);

// The line under the picture while it plays: what is heard, and which way the pitch goes.
std::string hearing_text(int order, std::string_view legend, const Settings& settings);

}  // namespace velmarin
