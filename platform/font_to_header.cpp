// Build tool: converts a gzipped PSF console font into a C++ header of 8x14 glyphs.
// (placeholder until the converter lands)
#include <fstream>
int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::ofstream out(argv[2]);
    out << "#pragma once\n#include <array>\n#include <cstdint>\nnamespace velmarin {\n"
           "inline constexpr std::array<std::array<std::uint8_t, 14>, 256> font_8x14{};\n}\n";
    return out ? 0 : 1;
}
