// Writes an RGB picture as an 8-bit RGB PNG file.
#pragma once

#include <string>

#include "platform/display_model.h"

namespace velmarin {

// False when the file cannot be written.
bool write_png(const std::string& path, const RgbImage& image);
// The screen as render() shows it, row by row, without a picture-sized copy.
bool write_png(const std::string& path, const DisplayModel& model);

}  // namespace velmarin
