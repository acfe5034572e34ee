// Writes an RGB picture as an 8-bit RGB PNG file.
#pragma once

#include <string>

#include "files/output_file.h"
#include "platform/display_model.h"

namespace velmarin {

// Writes the picture into file; false when the picture is malformed or cannot be compressed. A
// failed write is the file's own to report, when it is committed.
bool write_png(OutputFile& file, const RgbImage& image);
// The screen as render() shows it, row by row, without a picture-sized copy.
bool write_png(OutputFile& file, const DisplayModel& model);

// The picture as a file of its own: false when it cannot be written, and the earlier file stays.
bool write_png(const std::string& path, const RgbImage& image);
bool write_png(const std::string& path, const DisplayModel& model);

}  // namespace velmarin
