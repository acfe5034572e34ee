// The user's choices for the whole run, and their defaults.
#pragma once

#include <string>

#include "core/notation.h"

namespace velmarin {

enum class CalculusMode { derivative, integral };
enum class TypingMode { insert, overwrite };

inline constexpr int function_text_width = 56;

struct Settings {
    std::string function_text = "x";  // at most 56 characters; never ends in a blank
    Notation notation = Notation::aos;
    CalculusMode calculus_mode = CalculusMode::derivative;
    double min_x = 0.0;
    double max_x = 1.0;
    double min_y = 0.0;
    double max_y = 1.0;
    float limit_a = 0.0f;  // single precision
    float limit_b = 1.0f;
    double pixel_step = 1.0;
    TypingMode typing_mode = TypingMode::insert;
    bool return_to_opening_menu = false;
    bool quit_requested = false;

    bool operator==(const Settings&) const = default;
};

inline void reset_settings(Settings& settings) {
    settings = Settings{};
}

}  // namespace velmarin
