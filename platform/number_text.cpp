#include "platform/number_text.h"
namespace velmarin {
std::string number_text(double) { return " 0"; }
std::string number_text(float x) { return number_text(static_cast<double>(x)); }
std::string formatted_text(std::string_view, double) { return ""; }
double text_value(std::string_view) { return 0.0; }
}  // namespace velmarin
