// --notes: as each graph opens, what the function will do, said in lines for standard error.
#pragma once

#include <string>

#include "core/settings.h"
#include "platform/screen_forwarder.h"

namespace velmarin {

// Passes every call on unchanged. Each time the program switches to the graph's mode, the form
// has been left for a graph of `settings`: one line "note: ..." for each of its notes goes to err.
class NotesScreen : public ScreenForwarder {
public:
    NotesScreen(ScreenServices& inner, std::string& err) : ScreenForwarder(inner), err_(err) {}

    // The settings the program draws from; no notes before they are known.
    void watch(const Settings& settings) { settings_ = &settings; }

protected:
    void on_call(const ScreenCall& call) override;

private:
    std::string& err_;
    const Settings* settings_ = nullptr;
};

}  // namespace velmarin
