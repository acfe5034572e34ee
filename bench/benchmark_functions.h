// The benchmark functions: the program's text and notation, the same function for muparser and
// FParser, and as compiled C++ with powers written as products (the floor).
#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "core/notation.h"

namespace velmarin::bench {

// The floor: each function as compiled C++, powers written as products.
inline double f_x(double x) {
    return x;
}
inline double f_sqr_plus_1(double x) {
    return x * x + 1;
}
inline double f_x_sin_x(double x) {
    return std::sin(x) * x;
}
inline double f_difference_of_squares(double x) {
    return (x + 1) * (x - 1);
}
// std::log is the natural logarithm, so the table writes it as ln for the program and muparser but
// as log for FParser. The sum is defined only for x above -2.
inline double f_root_and_log(double x) {
    return std::sqrt(std::fabs(x)) + std::log(x + 2);
}
// Serves two rows of the table, the one typed with powers and the one typed as products, so both
// are measured against the same floor. At x = 2 it gives 8 - 8 + 6 - 4 = 2.
inline double f_cubic(double x) {
    return x * x * x - 2 * x * x + 3 * x - 4;
}
// The rpn row spells this with five x, five numbers, five +, four * and one sqrt, which makes its
// 20 codes.
inline double f_five_factors(double x) {
    return std::sqrt((x + 1) * (x + 2) * (x + 3) * (x + 4) * (x + 5));
}
inline double f_sin_of_square(double x) {
    return std::sin(x * x);
}
inline double f_damped_cosine(double x) {
    return std::exp(-x) * std::cos(x);
}
inline double f_arctan_over(double x) {
    return std::atan(x) / (1 + x * x);
}

struct Function {
    // Part of the benchmark's name and of the key its median is stored under, so it must differ
    // from row to row.
    std::string_view name;
    std::string_view text;  // as typed, in the notation below
    Notation notation;
    std::string_view muparser_text;
    std::string_view fparser_text;
    // The reference the correctness gate holds the other forms to, so a changed formula must
    // change in every field.
    double (*compiled)(double);
};

// inlined_fills in bench_evaluate.cpp is matched to these rows by index: a row added, moved or
// removed here needs the same change there.
inline const std::array<Function, 11> functions{{
    {"x", "x", Notation::aos, "x", "x", f_x},
    {"x sqr 1 +", "x sqr 1 +", Notation::rpn, "x*x+1", "x*x+1", f_sqr_plus_1},
    {"x sto1 sin rcl1 *", "x sto1 sin rcl1 *", Notation::rpn, "sin(x)*x", "sin(x)*x", f_x_sin_x},
    {"(x+1)*(x-1)", "(x+1)*(x-1)", Notation::aos, "(x+1)*(x-1)", "(x+1)*(x-1)", f_difference_of_squares},
    {"sqrt(abs(x))+ln(x+2)", "sqrt(abs(x))+ln(x+2)", Notation::aos, "sqrt(abs(x))+ln(x+2)",
     "sqrt(abs(x))+log(x+2)", f_root_and_log},
    {"x^3-2*x^2+3*x-4", "x^3-2*x^2+3*x-4", Notation::aos, "x^3-2*x^2+3*x-4", "x^3-2*x^2+3*x-4", f_cubic},
    {"x*x*x-2*x*x+3*x-4", "x*x*x-2*x*x+3*x-4", Notation::aos, "x*x*x-2*x*x+3*x-4", "x*x*x-2*x*x+3*x-4",
     f_cubic},
    // 20 opcodes
    {"five factors (rpn, 20 codes)", "x 1 + x 2 + * x 3 + * x 4 + * x 5 + * sqrt", Notation::rpn,
     "sqrt((x+1)*(x+2)*(x+3)*(x+4)*(x+5))", "sqrt((x+1)*(x+2)*(x+3)*(x+4)*(x+5))", f_five_factors},
    {"sin x^2", "sin x^2", Notation::aos, "sin(x^2)", "sin(x^2)", f_sin_of_square},
    {"exp(-x)*cos x", "exp(-x)*cos x", Notation::aos, "exp(-x)*cos(x)", "exp(-x)*cos(x)", f_damped_cosine},
    {"arctan x/(1+x^2)", "arctan x/(1+x^2)", Notation::aos, "atan(x)/(1+x^2)", "atan(x)/(1+x^2)",
     f_arctan_over},
}};

}  // namespace velmarin::bench
