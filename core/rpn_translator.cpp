#include "core/rpn_translator.h"
namespace velmarin {
void translate_rpn(std::string_view, CodeTable& code) { code.codes.fill(0); }
}  // namespace velmarin
