// The base of the screen decorators (the runner's trace, the fuzzers' call counter, the tests'
// recorder): it forwards every operation to an inner screen and shows each call to one hook. Both
// are written from the list of operations, so an operation added there is forwarded and shown here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/screen_services.h"

namespace velmarin {

// One argument of a screen call: a number, a flag, a colour that may be omitted, or a text.
using ScreenArg = std::variant<int, double, bool, std::optional<int>, std::string_view>;

// A call as the hook sees it: the operation and its arguments in order. restore_rect shows its
// copy by width and height; read_key shows the key it returned.
struct ScreenCall {
    ScreenOp op{};
    std::array<ScreenArg, 5> args{};
    int count = 0;
};

class ScreenForwarder : public ScreenServices {
public:
    explicit ScreenForwarder(ScreenServices& inner) : inner_(inner) {}

    // A draw or a wait is seen before it is passed on; read_key once it has returned, with the
    // key ("" when none waits): a read that throws is not seen.
#define VELMARIN_FORWARD_draw(name, result, parameters, arguments) \
    result name parameters override {                              \
        seen(ScreenOp::name) arguments;                            \
        return inner_.name arguments;                              \
    }
#define VELMARIN_FORWARD_wait VELMARIN_FORWARD_draw
#define VELMARIN_FORWARD_key(name, result, parameters, arguments) \
    result name parameters override {                             \
        result key = inner_.name arguments;                       \
        seen(ScreenOp::name)(std::string_view(key));              \
        return key;                                               \
    }
#define VELMARIN_FORWARD(kind, ...) VELMARIN_FORWARD_##kind(__VA_ARGS__)
    VELMARIN_SCREEN_OPERATIONS(VELMARIN_FORWARD)
#undef VELMARIN_FORWARD
#undef VELMARIN_FORWARD_key
#undef VELMARIN_FORWARD_wait
#undef VELMARIN_FORWARD_draw

protected:
    // Every call, before it is passed on (read_key after); it may throw to end the run.
    virtual void on_call(const ScreenCall& call) = 0;

private:
    // Called with a call's arguments, shows the call to on_call.
    struct Seen {
        ScreenForwarder& forwarder;
        ScreenOp op;

        template <typename Arg>
        static constexpr std::size_t shown_as = std::is_same_v<Arg, PixelRect> ? 2 : 1;

        template <typename... Args>
        void operator()(const Args&... args) const {
            static_assert((shown_as<Args> + ... + 0) <= std::tuple_size_v<decltype(ScreenCall::args)>);
            ScreenCall call{op};
            (add(call, args), ...);
            forwarder.on_call(call);
        }
        template <typename Arg>
        static void add(ScreenCall& call, const Arg& arg) {
            call.args[static_cast<std::size_t>(call.count++)] = ScreenArg(arg);
        }
        static void add(ScreenCall& call, const PixelRect& copy) {
            add(call, copy.width);
            add(call, copy.height);
        }
    };
    Seen seen(ScreenOp op) {
        return Seen{*this, op};
    }

    ScreenServices& inner_;
};

}  // namespace velmarin
