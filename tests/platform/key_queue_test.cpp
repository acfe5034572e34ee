// The key queue: keys typed ahead count in order, a new screen drops them, and a key held down
// across it counts only after a release and a new press.
#include "platform/key_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmarin {
namespace {

// One struct serves the five kinds of step, and the empty defaults let drop and read be built from
// the kind alone.
struct Step {
    enum class Kind { press, repeat, release, drop, read } kind;
    const char* key_or_physical = "";  // the key for press and repeat, the physical key for release
    const char* physical = "";         // for press and repeat
};

Step press(const char* key, const char* physical) {
    return {Step::Kind::press, key, physical};
}
Step repeat(const char* key, const char* physical) {
    return {Step::Kind::repeat, key, physical};
}
// A release is matched by physical key, not by the text the key gave, so the physical name goes
// into the first string and the loop hands that one to release().
Step release(const char* physical) {
    return {Step::Kind::release, physical};
}
constexpr Step drop{Step::Kind::drop};
constexpr Step read{Step::Kind::read};

struct Case {
    const char* what;
    std::vector<Step> steps;
    // An empty string stands for a read that found nothing waiting, so {"d", "", "d", "d"} means
    // the second read came while the held key was still being ignored.
    std::vector<std::string> keys;  // read in order: at each read step, then every key left
};

TEST(KeyQueue, DropsTypeaheadAndKeysHeldAcrossANewScreen) {
    // The rule behind these cases: a drop empties the typed keys and marks the physical keys still
    // down. Repeats from a marked key are ignored until it is released or a new press of it
    // arrives, while other keys count as usual.
    const Case cases[] = {
        {"typed ahead, in order",
         {press("t", "T"), release("T"), press("d", "D"), release("D"), press("q", "Q")},
         {"t", "d", "q"}},
        {"a held key's repeats count while nothing changes",
         {press("d", "D"), repeat("d", "D"), read, repeat("d", "D")},
         {"d", "d", "d"}},
        {"a new screen drops what waits",
         {press("d", "D"), release("D"), press("d", "D"), release("D"), drop},
         {}},
        {"keys typed after the drop count",
         {press("d", "D"), release("D"), drop, press("x", "X"), release("X"), press("d", "D")},
         {"x", "d"}},
        {"held across: repeats ignored until released and pressed again",
         {press("d", "D"), read, drop, repeat("d", "D"), repeat("d", "D"), release("D"), read,
          press("d", "D"), repeat("d", "D")},
         {"d", "", "d", "d"}},
        {"held across, its release missed: a new press counts",
         {press("d", "D"), drop, press("d", "D"), repeat("d", "D")},
         {"d", "d"}},
        {"other keys count while one is held across",
         {press("d", "D"), drop, repeat("d", "D"), press("x", "X"), repeat("d", "D"), repeat("x", "X")},
         {"x", "x"}},
        {"released before the change: a new press counts at once",
         {press("d", "D"), release("D"), drop, press("d", "D")},
         {"d"}},
        {"two keys held across, one released",
         {press("a", "A"), press("b", "B"), drop, release("A"), repeat("b", "B"), press("a", "A"),
          repeat("a", "A"), repeat("b", "B")},
         {"a", "a"}},
        {"every key of one press shares its fate",
         {press("a", "K"), press("b", "K"), drop, repeat("a", "K"), repeat("b", "K")},
         {}},
        {"a repeat whose press was never seen", {repeat("d", "D"), release("D"), press("d", "D")}, {"d"}},
        {"a key without a physical name always counts",
         {press("a", ""), drop, repeat("b", ""), press("c", "")},
         {"b", "c"}},
        {"a drop with nothing held or waiting", {drop, read, press("q", "Q")}, {"", "q"}},
    };
    for (const Case& c : cases) {
        // Which keys are down is state that outlasts a drop, so each case starts with a new queue.
        KeyQueue queue;
        std::vector<std::string> got;
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::Kind::press:
                case Step::Kind::repeat:
                    // Press and repeat differ just in the last argument. The queue needs it to
                    // tell a held key, which stays ignored after a drop, from a new press whose
                    // earlier release was missed.
                    queue.push(step.key_or_physical, step.physical, step.kind == Step::Kind::repeat);
                    break;
                case Step::Kind::release:
                    queue.release(step.key_or_physical);
                    break;
                case Step::Kind::drop:
                    queue.drop_typeahead();
                    break;
                case Step::Kind::read:
                    // The result is recorded even when it is empty, so a case can show that
                    // nothing counted at that moment.
                    got.push_back(queue.pop());
                    break;
            }
        }
        while (!queue.empty()) got.push_back(queue.pop());
        EXPECT_EQ(got, c.keys) << c.what;
        // Popping a drained queue is allowed and gives an empty string.
        EXPECT_EQ(queue.pop(), "") << c.what;
    }
}

// A lesson's keys are the program's: read before typed keys and kept across a new screen, taken
// one by one from the script's text, a second lesson after the first's keys left.
TEST(KeyQueue, PlaysALessonAheadOfTypedKeys) {
    KeyQueue queue;
    queue.push("q", "Q", false);
    queue.play("a{up}");
    EXPECT_TRUE(queue.playing());
    EXPECT_EQ(queue.typed_ahead(), 1u);
    queue.drop_typeahead();  // drops the typed q, not the lesson
    queue.push("x", "X", false);
    EXPECT_EQ(queue.pop(), "a");
    queue.play("{{b");
    EXPECT_EQ(queue.pop(), std::string("\0H", 2));
    EXPECT_EQ(queue.pop(), "{");
    EXPECT_EQ(queue.pop(), "b");
    EXPECT_FALSE(queue.playing());
    EXPECT_EQ(queue.pop(), "x");
    EXPECT_TRUE(queue.empty());

    queue.play("c");
    queue.stop_playing();
    EXPECT_TRUE(queue.empty());
}

TEST(KeyQueue, SaysWhetherAKeyCounted) {
    KeyQueue queue;
    EXPECT_TRUE(queue.push("d", "D", false));
    queue.drop_typeahead();
    EXPECT_FALSE(queue.push("d", "D", true));
    EXPECT_TRUE(queue.push("x", "X", false));
    EXPECT_EQ(queue.typed_ahead(), 1u);
}

// A storm of keys keeps the first typeahead_max_keys; once they are read, keys count again.
TEST(KeyQueue, DropsKeysTypedBeyondItsBound) {
    KeyQueue queue;
    for (std::size_t i = 0; i < typeahead_max_keys; ++i) EXPECT_TRUE(queue.push("a", "", false));
    EXPECT_FALSE(queue.push("b", "", false));
    EXPECT_FALSE(queue.push("c", "C", false));
    EXPECT_EQ(queue.typed_ahead(), typeahead_max_keys);
    EXPECT_EQ(queue.pop(), "a");
    EXPECT_TRUE(queue.push("d", "", false));
    std::string last;
    while (!queue.empty()) last = queue.pop();
    EXPECT_EQ(last, "d");
}

}  // namespace
}  // namespace velmarin
