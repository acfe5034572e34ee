// The text form of code tables.
#include "core/disassemble.h"

#include <gtest/gtest.h>

#include "code_builder.h"

namespace velmarin {
namespace {

using testing::make_code;
using testing::op;

TEST(Disassemble, NamesCellCodesAndUnknownCodes) {
    const CodeTable code =
        make_code({op(Opcode::x), push_cell_code(1), op(Opcode::mul), store_cell_code(50),
                   op(Opcode::next_literal), op(Opcode::int_), 50, 100, 200, 151, -3, 0, op(Opcode::sin)});
    // The five numbers that name no opcode or cell print as themselves, and the 0 ends the text,
    // so the sin behind it must not show.
    EXPECT_EQ(disassemble(code), "x push_cell:1 mul store_cell:50 next_literal int 50 100 200 151 -3");
}

TEST(Disassemble, EmptyAndFullTables) {
    EXPECT_EQ(disassemble(CodeTable{}), "");
    CodeTable full;
    // With no 0 left to stop at, only the table's end can stop the text: three letters and a
    // separator each, less one separator, make 399.
    full.codes.fill(op(Opcode::chs));
    const std::string text = disassemble(full);
    EXPECT_EQ(text.size(), 100 * 4 - 1);  // all 100 positions, nothing past them
}

}  // namespace
}  // namespace velmarin
