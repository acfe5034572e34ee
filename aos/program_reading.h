// The program's own reading of an aos text, rebuilt as a formula from the codes it translates to.
#pragma once

#include <string_view>

#include "aos/formula.h"
#include "core/code_table.h"

namespace velmarin {

struct ProgramReading {
    enum class Kind {
        formula,     // the codes compute `formula` from the text's own parts
        leftover,    // they read a register that no code of theirs has set
        unreadable,  // the text is rejected, or its codes do something no formula says
    };
    Kind kind = Kind::unreadable;
    Formula formula;
    CodeTable code;  // as translate_aos left it, for the evaluator
};

// Translates function_text (without its appended blank) with the aos translator.
ProgramReading program_reading(std::string_view function_text);

}  // namespace velmarin
