// GIF animations through giflib's streaming encoder: the screen descriptor with the palette, the
// application block that makes viewers loop, then per frame a graphics control block (delay,
// nothing disposed) and the LZW-packed rectangle.
#include "files/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace velmarin {
namespace {

constexpr int color_resolution = 8;  // bits per primary in the palette's RGB
constexpr int background_color = 0;
constexpr std::string_view loop_application = "NETSCAPE2.0";
constexpr std::array<GifByteType, 3> loop_for_ever{1, 0, 0};  // sub-block 1: loop count 0

// giflib hands every byte to this function, with the writer's sink as its user data.
int write_bytes(GifFileType* gif, const GifByteType* data, int size) {
    if (size > 0) (*static_cast<GifSink*>(gif->UserData))(data, static_cast<std::size_t>(size));
    return size;
}

}  // namespace

GifWriter::GifWriter(GifSink sink, int width, int height, const ColorTable& colors)
    : sink_(std::move(sink)), width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return;
    int error = 0;
    gif_ = EGifOpen(&sink_, write_bytes, &error);
    if (gif_ == nullptr) return;
    std::array<GifColorType, gif_palette_size> map{};
    for (std::size_t c = 0; c < map.size(); ++c)
        map[c] = GifColorType{colors[c][0], colors[c][1], colors[c][2]};
    ColorMapObject* palette = GifMakeMapObject(gif_palette_size, map.data());
    if (palette == nullptr) return;
    EGifSetGifVersion(gif_, true);  // GIF89a: delays and the loop
    ok_ = EGifPutScreenDesc(gif_, width, height, color_resolution, background_color, palette) == GIF_OK;
    GifFreeMapObject(palette);
    ok_ =
        ok_ && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
        EGifPutExtensionBlock(gif_, static_cast<int>(loop_application.size()), loop_application.data()) ==
            GIF_OK &&
        EGifPutExtensionBlock(gif_, static_cast<int>(loop_for_ever.size()), loop_for_ever.data()) == GIF_OK &&
        EGifPutExtensionTrailer(gif_) == GIF_OK;
}

GifWriter::~GifWriter() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

bool GifWriter::add_frame(const GifRect& rect, int delay_cs) {
    if (!ok_) return false;
    const bool fits =
        rect.left >= 0 && rect.top >= 0 && rect.width > 0 && rect.height > 0 &&
        rect.left + rect.width <= width_ && rect.top + rect.height <= height_ &&
        rect.pixels.size() == static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height);
    if (!fits || delay_cs < 1 || delay_cs > gif_longest_delay_cs) {
        ok_ = false;
        return false;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // the next frame is laid over this one
    control.UserInputFlag = false;
    control.DelayTime = delay_cs;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    ok_ = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension.size()),
                           extension.data()) == GIF_OK &&
          EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, nullptr) == GIF_OK;
    // giflib takes each line by a pointer to non-const and only reads it.
    std::vector<GifPixelType> line(static_cast<std::size_t>(rect.width));
    for (int y = 0; ok_ && y < rect.height; ++y) {
        const auto from = rect.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rect.width;
        std::copy(from, from + rect.width, line.begin());
        ok_ = EGifPutLine(gif_, line.data(), rect.width) == GIF_OK;
    }
    return ok_;
}

bool GifWriter::finish() {
    if (gif_ == nullptr) return false;
    const bool closed = EGifCloseFile(gif_, nullptr) == GIF_OK;
    gif_ = nullptr;
    const bool ok = ok_ && closed;
    ok_ = false;
    return ok;
}

}  // namespace velmarin
