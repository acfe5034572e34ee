// Lines on the 640x350 attribute plane of the display model, from any two real ends.
#pragma once

#include <cstdint>

namespace velmarin {

// Sets the pixels of the line between the two ends, each rounded half to even, where they fall on
// the plane (640x350 attributes, row by row). Ends may lie anywhere, infinitely far included; a
// NaN end draws nothing. False when no pixel was set.
bool draw_plane_line(std::uint8_t* plane, double x1, double y1, double x2, double y2, std::uint8_t attribute);

}  // namespace velmarin
