#include "platform/key_script.h"
namespace velmarin {
KeyScript parse_key_script(std::string_view) { return {}; }
}  // namespace velmarin
