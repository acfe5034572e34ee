// The title screen and the help page shown when the program starts, each ended by any key.
#pragma once

#include "platform/screen_services.h"

namespace velmarin {

// Polls read_key until a key arrives; the key is discarded.
void wait_for_any_key(ScreenServices& screen);
void show_opening_screens(ScreenServices& screen);

}  // namespace velmarin
