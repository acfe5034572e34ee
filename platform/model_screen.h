// ScreenServices drawn into a DisplayModel; the virtual and the desktop screens add keys and time.
#pragma once

#include "platform/display_model.h"
#include "platform/screen_services.h"

namespace velmarin {

class ModelScreen : public ScreenServices {
public:
    // Every operation of kind draw, done by the model.
#define VELMARIN_MODEL_OPERATION_draw(name, result, parameters, arguments) \
    result name parameters override {                                      \
        return model_.name arguments;                                      \
    }
#define VELMARIN_MODEL_OPERATION_key(...)
#define VELMARIN_MODEL_OPERATION_wait(...)
#define VELMARIN_MODEL_OPERATION(kind, ...) VELMARIN_MODEL_OPERATION_##kind(__VA_ARGS__)
    VELMARIN_SCREEN_OPERATIONS(VELMARIN_MODEL_OPERATION)
#undef VELMARIN_MODEL_OPERATION
#undef VELMARIN_MODEL_OPERATION_wait
#undef VELMARIN_MODEL_OPERATION_key
#undef VELMARIN_MODEL_OPERATION_draw

    const DisplayModel& model() const {
        return model_;
    }

protected:
    DisplayModel model_;
};

}  // namespace velmarin
