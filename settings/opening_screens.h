// The title screen and the help page shown when the program starts, each ended by any key.
#pragma once

#include "platform/screen_services.h"
#include "settings/screen_record.h"

namespace velmarin {

void show_opening_screens(ScreenServices& screen, ScreenRecord& record);

}  // namespace velmarin
