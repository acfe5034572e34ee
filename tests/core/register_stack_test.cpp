// The register ring: a drop after ten pushes leaves R9 and R10 equal and shifts the rest down.
#include <gtest/gtest.h>

#include "core/machine.h"

namespace velmarin {
namespace {

TEST(RegisterStack, DropLeavesR9AndR10Equal) {
    RegisterStack stack;
    for (int i = 1; i <= 10; ++i) {
        stack.lift();
        stack[1] = i;
    }
    stack.drop();
    EXPECT_EQ(stack[9], stack[10]);
    EXPECT_EQ(stack[1], 10.0);
    EXPECT_EQ(stack[2], 8.0);
}

}  // namespace
}  // namespace velmarin
