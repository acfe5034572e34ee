// The window's title on SDL's dummy video driver: the notes on the function while the form shows,
// the bare name on the other screens.
#include "window/notes_title.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/main_flow.h"

namespace velmarin {
namespace {

TEST(NotesTitle, JoinsTheNotesToTheName) {
    EXPECT_EQ(notes_title({}), "VELMARIN");
    EXPECT_EQ(notes_title({"'pi' is not a name: it reads as 0", "'2x' reads as 2: write 2*x"}),
              "VELMARIN \u2014 'pi' is not a name: it reads as 0 \u2014 '2x' reads as 2: write 2*x");
}

// The program run in the window, a few keys at each wait: the title as each wait finds it.
TEST(NotesTitle, FollowsTheFormAndItsFunction) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlScreen screen;
    ASSERT_TRUE(screen.is_open()) << screen.open_error();
    const std::string noted = "VELMARIN \u2014 'pi' is not a name: it reads as 0";
    struct Step {
        std::string keys;  // played after the title is read
        std::string title;
    };
    const std::vector<Step> steps = {
        {"a", "VELMARIN"},          // the title screen
        {"api{down}", "VELMARIN"},  // the help page
        {"{esc}", noted},           // the form, its function stored by Down
        {"q", "VELMARIN"},          // the graph
        {"x{down}", noted},         // the form again
        {"", "VELMARIN"},           // a function that reads as meant
    };
    std::vector<std::string> titles;
    NotesTitle title;
    Program program(screen);
    screen.set_idle_hook([&] {
        if (titles.size() == steps.size()) return;
        title.follow(screen, program);
        titles.push_back(SDL_GetWindowTitle(screen.window()));
        if (titles.size() == steps.size()) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        screen.queue_keys(steps[titles.size() - 1].keys);
    });
    run_program(program);
    ASSERT_EQ(titles.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(titles[i], steps[i].title) << i;
}

}  // namespace
}  // namespace velmarin
