#include "aos/aos_tokenizer.h"
namespace velmarin {
AosTokens tokenize_aos(std::string_view, CodeTable&) { return {}; }
}  // namespace velmarin
