// Build tool: converts a gzipped PSF console font (PSF1 or PSF2, 8 pixels wide, 14 high) into the
// C++ header of the 8x14 glyphs the display model draws text with.
// Usage: font_to_header <font.psf.gz> <output.h>
#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velmarin {
namespace {

constexpr int glyph_width = 8;
constexpr int glyph_height = 14;
constexpr int table_size = 256;
constexpr std::uint32_t first_printable = 32;
constexpr std::uint32_t last_printable = 126;

using Glyph = std::array<std::uint8_t, glyph_height>;

struct Font {
    std::vector<Glyph> glyphs;
    // For each glyph the single code points it stands for (sequences are skipped).
    std::vector<std::vector<std::uint32_t>> code_points;
    bool has_unicode_table = false;
};

std::optional<std::vector<std::uint8_t>> read_gzip(const char* path) {
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const int n = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n < 0) {
            gzclose(file);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    gzclose(file);
    return bytes;
}

std::uint32_t read_le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool read_glyphs(const std::vector<std::uint8_t>& b, std::size_t offset, std::size_t count, Font& font) {
    if (offset + count * glyph_height > b.size()) return false;
    font.glyphs.resize(count);
    for (std::size_t g = 0; g < count; ++g)
        for (std::size_t r = 0; r < glyph_height; ++r) font.glyphs[g][r] = b[offset + g * glyph_height + r];
    font.code_points.assign(count, {});
    return true;
}

// PSF1: 2 magic bytes, a mode byte (bit 0: 512 glyphs, bit 1 or 2: a unicode table follows)
// and the glyph height; glyphs are 8 wide. The table holds little-endian 16-bit code points,
// each glyph's list ended by FFFF, with FFFE starting the sequences that are skipped.
std::optional<Font> parse_psf1(const std::vector<std::uint8_t>& b, std::string& error) {
    const std::uint8_t mode = b[2];
    const std::uint8_t height = b[3];
    if (height != glyph_height) {
        error = "the font is not 14 pixels high";
        return std::nullopt;
    }
    Font font;
    const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
    constexpr std::size_t header = 4;
    if (!read_glyphs(b, header, count, font)) {
        error = "the font file is cut short";
        return std::nullopt;
    }
    font.has_unicode_table = (mode & 0x06) != 0;
    if (!font.has_unicode_table) return font;
    std::size_t at = header + count * glyph_height;
    for (std::size_t g = 0; g < count && at + 1 < b.size(); ++g) {
        bool in_sequence = false;
        while (at + 1 < b.size()) {
            const std::uint32_t u = static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1])
                                                                            << 8;
            at += 2;
            if (u == 0xFFFF) break;
            if (u == 0xFFFE) {
                in_sequence = true;
                continue;
            }
            if (!in_sequence) font.code_points[g].push_back(u);
        }
    }
    return font;
}

// Decodes one UTF-8 code point starting at b[at]; advances at. Malformed bytes decode as FFFD.
std::uint32_t decode_utf8(const std::vector<std::uint8_t>& b, std::size_t& at, std::size_t end) {
    const std::uint8_t lead = b[at++];
    int extra = 0;
    std::uint32_t u = 0;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        u = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        u = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        u = lead & 0x07u;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        if (at >= end || (b[at] & 0xC0) != 0x80) return 0xFFFD;
        u = u << 6 | (b[at++] & 0x3Fu);
    }
    return u;
}

// PSF2: a 32-byte header of little-endian words (magic, version, header size, flags, glyph count,
// bytes per glyph, height, width). With flag bit 0 a UTF-8 unicode table follows the glyphs, each
// glyph's list ended by FF, with FE starting the sequences that are skipped.
std::optional<Font> parse_psf2(const std::vector<std::uint8_t>& b, std::string& error) {
    constexpr std::size_t min_header = 32;
    if (b.size() < min_header) {
        error = "the font file is cut short";
        return std::nullopt;
    }
    const std::uint32_t header = read_le32(b, 8);
    const std::uint32_t flags = read_le32(b, 12);
    const std::uint32_t count = read_le32(b, 16);
    const std::uint32_t bytes_per_glyph = read_le32(b, 20);
    const std::uint32_t height = read_le32(b, 24);
    const std::uint32_t width = read_le32(b, 28);
    if (width != glyph_width || height != glyph_height || bytes_per_glyph != glyph_height) {
        error = "the font is not 8 by 14 pixels";
        return std::nullopt;
    }
    Font font;
    if (header < min_header || count > 65536 || !read_glyphs(b, header, count, font)) {
        error = "the font file is cut short or malformed";
        return std::nullopt;
    }
    font.has_unicode_table = (flags & 0x01u) != 0;
    if (!font.has_unicode_table) return font;
    std::size_t at = header + std::size_t{count} * glyph_height;
    for (std::size_t g = 0; g < count && at < b.size(); ++g) {
        bool in_sequence = false;
        while (at < b.size()) {
            if (b[at] == 0xFF) {
                ++at;
                break;
            }
            if (b[at] == 0xFE) {
                ++at;
                in_sequence = true;
                continue;
            }
            const std::uint32_t u = decode_utf8(b, at, b.size());
            if (!in_sequence) font.code_points[g].push_back(u);
        }
    }
    return font;
}

std::optional<Font> parse_psf(const std::vector<std::uint8_t>& b, std::string& error) {
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) return parse_psf1(b, error);
    if (b.size() >= 4 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86)
        return parse_psf2(b, error);
    error = "not a PSF font";
    return std::nullopt;
}

// The glyph for a character code: through the unicode table when the font has one, otherwise
// the glyph of the same index. Nothing when the font has no glyph for it.
std::optional<std::size_t> glyph_for(const Font& font, std::uint32_t code) {
    if (!font.has_unicode_table) {
        if (code < font.glyphs.size()) return code;
        return std::nullopt;
    }
    for (std::size_t g = 0; g < font.code_points.size(); ++g)
        for (const std::uint32_t u : font.code_points[g])
            if (u == code) return g;
    return std::nullopt;
}

bool write_header(const char* path, const std::array<Glyph, table_size>& table) {
    std::ofstream out(path);
    out << "// Generated by font_to_header from the console font; do not edit.\n"
           "// The 8x14 glyphs of characters 0..255, one byte a pixel row, bit 7 the leftmost pixel;\n"
           "// characters the font has no glyph for are blank.\n"
           "#pragma once\n\n#include <array>\n#include <cstdint>\n\nnamespace velmarin {\n\n"
           "inline constexpr std::array<std::array<std::uint8_t, 14>, 256> font_8x14{{\n";
    for (std::size_t c = 0; c < table.size(); ++c) {
        out << "    {{";
        for (std::size_t r = 0; r < glyph_height; ++r) {
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "0x%02X", table[c][r]);
            out << (r == 0 ? "" : ", ") << hex.data();
        }
        out << "}},";
        if (c >= first_printable && c <= last_printable) out << "  // '" << static_cast<char>(c) << "'";
        out << '\n';
    }
    out << "}};\n\n}  // namespace velmarin\n";
    return static_cast<bool>(out);
}

}  // namespace
}  // namespace velmarin

int main(int argc, char** argv) {
    using namespace velmarin;
    if (argc != 3) {
        std::fprintf(stderr, "usage: font_to_header <font.psf.gz> <output.h>\n");
        return 2;
    }
    const auto bytes = read_gzip(argv[1]);
    if (!bytes) {
        std::fprintf(stderr, "font_to_header: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string error;
    const auto font = parse_psf(*bytes, error);
    if (!font) {
        std::fprintf(stderr, "font_to_header: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::array<Glyph, table_size> table{};
    int missing = 0;
    for (std::uint32_t c = first_printable; c <= last_printable; ++c) {
        if (const auto g = glyph_for(*font, c)) {
            table[c] = font->glyphs[*g];
        } else {
            ++missing;
        }
    }
    // Every printable character must be crisp on the screen: a font that lacks one is not used.
    if (missing > 0) {
        std::fprintf(stderr, "font_to_header: %s: %d printable characters have no glyph\n", argv[1], missing);
        return 1;
    }
    if (!write_header(argv[2], table)) {
        std::fprintf(stderr, "font_to_header: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
