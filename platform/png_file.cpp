#include "platform/png_file.h"
namespace velmarin {
bool write_png(const std::string&, const RgbImage&) { return false; }
}  // namespace velmarin
