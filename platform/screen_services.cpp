// The two steps every part of the program takes the same way through the screen services:
// waiting for a key, and going back to a clean text screen.
#include "platform/screen_services.h"

namespace velmarin {

std::string wait_for_key(ScreenServices& screen) {
    for (;;) {
        std::string key = screen.read_key();
        if (!key.empty()) return key;
    }
}

void reset_text_display(ScreenServices& screen) {
    screen.set_mode(2);
    screen.set_mode(0);
}

}  // namespace velmarin
