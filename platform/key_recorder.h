// The keys the program read, kept as a key file that plays the session again. A decorator of the
// screen, it sees only what read_key handed out: keys a screen dropped never reach it.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen_forwarder.h"

namespace velmarin {

class KeyRecorder : public ScreenForwarder {
public:
    explicit KeyRecorder(ScreenServices& inner) : ScreenForwarder(inner) {}

    // The keys so far in the key file format, without a last line end. So that a teacher can
    // read it, a line ends after {esc}, after each key read on a graph, and where the display is
    // reset for a new text screen (the opening screens, the form).
    const std::string& script() const { return script_; }

protected:
    void on_call(const ScreenCall& call) override;

private:
    void add_key(std::string_view key);

    std::string script_;  // one string however long the session: no string per key
    bool on_graph_ = false;
    bool line_ended_ = false;  // the next key begins a line
};

// The first line of a recorded key file: a comment naming the program and its version.
std::string recorded_key_file_header(std::string_view program);

// A whole recorded key file: the header, then the recorder's script and a last line end.
std::string recorded_key_file(std::string_view program, std::string_view script);

}  // namespace velmarin
