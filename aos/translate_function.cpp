// The one translation entry: the notation setting chooses the translator.
#include "aos/translate_function.h"

#include "aos/aos_translator.h"
#include "core/rpn_translator.h"

namespace velmarin {

std::string translator_input(std::string_view function_text) {
    std::string input(function_text);
    input += ' ';
    return input;
}

bool translate_function(std::string_view text, Notation notation, CodeTable& code, ScreenServices& screen) {
    if (notation == Notation::rpn) {
        translate_rpn(text, code);
        return true;
    }
    return translate_aos(text, code, screen);
}

}  // namespace velmarin
