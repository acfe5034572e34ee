// The one table of opcode names: every name and operation character, typed in each notation,
// is that opcode where the table says the notation writes it, and elsewhere a number in a cell.
#include "core/opcode_names.h"

#include <gtest/gtest.h>

#include <string>

#include "aos/aos_tokenizer.h"
#include "core/rpn_translator.h"

namespace velmarin {
namespace {

TEST(OpcodeNames, EachNotationTakesTheNamesAndSymbolsTheTableGivesIt) {
    for (const OpcodeName& n : opcode_names) {
        const std::string text = n.symbol != 0 ? std::string(1, n.symbol) : std::string(n.name);
        SCOPED_TRACE("'" + text + "'");
        CodeTable rpn;
        translate_rpn(text + " ", rpn);
        EXPECT_EQ(rpn.codes[1], n.rpn ? code_of(n.op) : code_of(Opcode::next_literal));
        CodeTable aos;
        const AosTokens tokens = tokenize_aos(text + " ", aos);
        EXPECT_EQ(tokens.row.tokens[1], n.aos ? code_of(n.op) : push_cell_code(1));
    }
}

}  // namespace
}  // namespace velmarin
