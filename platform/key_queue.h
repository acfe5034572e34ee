// The keys a front end has taken from the keyboard and the program has yet to read, with the
// physical keys held down: so that a new screen can drop the keys typed ahead of it, and a key
// held down across the change counts only once it has been released and pressed again.
// A lesson's keys are the program's own: read before any typed key and never dropped, and kept
// as the text of their script, from which each is taken when read. Typed keys have a bound far
// above what a person types ahead, so that a storm of key events cannot take all memory.
// Free of any platform: the desktop window and the browser page both keep one.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {

// The typed keys kept waiting at most; a key typed beyond them is dropped.
inline constexpr std::size_t typeahead_max_keys = 4096;

class KeyQueue {
public:
    // Queues a key for read_key, made by the physical key named `physical` (the front end's own
    // name for it, such as a scan code; empty when unknown, and then it always counts). is_repeat
    // marks the keyboard's repeat of a key held down. False when the key does not count: the
    // repeat of a key held down since before the last drop_typeahead, or of a press never seen,
    // or any key while typeahead_max_keys wait.
    bool push(std::string key, std::string_view physical, bool is_repeat);
    // The physical key came up: its next press counts again.
    void release(std::string_view physical);
    // A new screen: every queued key is dropped, and each key held down now is ignored until it
    // has been released (or pressed anew).
    void drop_typeahead();
    // Queues a lesson's keys, read before every typed key, kept by drop_typeahead: the keys of a
    // valid key script (key_script_fault finds nothing in it), after those still to be read.
    void play(std::string script);
    // Drops what is left of the lesson.
    void stop_playing();
    // Keys of a lesson are still to be read.
    bool playing() const { return lesson_at_ < lesson_.size(); }
    // The next lesson key, else the oldest typed key, or "" when none waits.
    std::string pop();
    bool empty() const { return !playing() && keys_.empty(); }
    // The typed keys waiting.
    std::size_t typed_ahead() const { return keys_.size(); }

private:
    struct HeldKey {
        std::string physical;
        bool held_across = false;  // down since before the last drop_typeahead
    };
    HeldKey* find_held(std::string_view physical);

    std::string lesson_;         // the lesson's script
    std::size_t lesson_at_ = 0;  // where its next key starts
    std::deque<std::string> keys_;
    std::vector<HeldKey> held_;  // a handful at most: as many as fingers
};

}  // namespace velmarin
