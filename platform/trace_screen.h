// A ScreenServices decorator that writes every call to a stream, one a line, and forwards it.
#pragma once

#include <ostream>

#include "platform/screen_forwarder.h"

namespace velmarin {

class TraceScreen : public ScreenForwarder {
public:
    TraceScreen(ScreenServices& inner, std::ostream& out) : ScreenForwarder(inner), out_(out) {}

protected:
    void on_call(const ScreenCall& call) override;

private:
    std::ostream& out_;
};

}  // namespace velmarin
