// The program's one-character keys as strings, for tables of expected keys.
#pragma once

#include <string>

#include "platform/screen_services.h"

namespace velmarin::testing {

inline const std::string enter(1, keys::enter);
inline const std::string esc(1, keys::esc);
inline const std::string backspace(1, keys::backspace);
inline const std::string ctrl_g(1, keys::ctrl_g);
inline const std::string ctrl_t(1, keys::ctrl_t);
inline const std::string ctrl_v(1, keys::ctrl_v);

}  // namespace velmarin::testing
