// What the function will do, said before it is drawn: the words that read as numbers, and the
// order of operations where the program reads the text otherwise than usual.
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"

namespace velmarin {

// The columns of the window at which the two readings of an aos text are compared.
inline constexpr int note_sample_columns = 7;

// One sentence each, in the order of the text, none twice:
//   'pi' is not a name: it reads as 0          (a word no name of the notation)
//   '2x' reads as 2: write 2*x                 (a number against a name; rpn: write 2 x *)
//   'x/2*x' reads as x/(2*x)                   (aos: the program's reading, where its value
//                                               differs from the usual order's at a column)
//   'x^sin x' does not read as one formula: it takes a value left over from before
// Nothing for a text that reads as it is meant. Reads settings' function_text, notation, min_x
// and max_x.
std::vector<std::string> function_notes(const Settings& settings);

}  // namespace velmarin
