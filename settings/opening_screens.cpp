// The title screen and the notation help page.
#include "settings/opening_screens.h"

namespace velmarin {

void wait_for_any_key(ScreenServices& screen) {
    while (screen.read_key().empty()) {
    }
}

void show_opening_screens(ScreenServices&) {}

}  // namespace velmarin
