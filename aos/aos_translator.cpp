#include "aos/aos_translator.h"
namespace velmarin {
bool translate_aos(std::string_view, CodeTable& code, ScreenServices&) { code.codes.fill(0); return true; }
}  // namespace velmarin
