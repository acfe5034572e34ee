// GIF animations read back by giflib's own decoder, for the tests of the writer and of the
// runner's --gif: the frames as stored, and a player that lays them one over the other.
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_model.h"
#include "support/replay_support.h"

namespace velmarin::testing {

struct StoredFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delay_cs = -1;  // -1: no graphics control block
    int disposal = -1;
    bool own_palette = false;
    std::vector<std::uint8_t> colors;
};

struct StoredGif {
    std::string error;  // empty when giflib read the whole file
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    bool loops_for_ever = false;
    std::vector<StoredFrame> frames;
};

namespace gif_detail {
struct Bytes {
    std::string_view data;
    std::size_t at = 0;
};
inline int read_bytes(GifFileType* gif, GifByteType* out, int size) {
    auto* bytes = static_cast<Bytes*>(gif->UserData);
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(size), bytes->data.size() - bytes->at);
    std::copy_n(bytes->data.data() + bytes->at, n, out);
    bytes->at += n;
    return static_cast<int>(n);
}
}  // namespace gif_detail

inline StoredGif decode_gif(std::string_view data) {
    StoredGif out;
    gif_detail::Bytes bytes{data};
    int error = 0;
    GifFileType* gif = DGifOpen(&bytes, gif_detail::read_bytes, &error);
    if (gif == nullptr) {
        out.error = GifErrorString(error);
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, nullptr);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    if (gif->SColorMap != nullptr)
        for (int c = 0; c < gif->SColorMap->ColorCount; ++c) {
            const GifColorType& rgb = gif->SColorMap->Colors[c];
            out.palette.push_back({rgb.Red, rgb.Green, rgb.Blue});
        }
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        StoredFrame frame;
        frame.left = image.ImageDesc.Left;
        frame.top = image.ImageDesc.Top;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        frame.own_palette = image.ImageDesc.ColorMap != nullptr;
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            frame.delay_cs = control.DelayTime;
            frame.disposal = control.DisposalMode;
        }
        const std::size_t size =
            static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
        frame.colors.assign(image.RasterBits, image.RasterBits + size);
        out.frames.push_back(std::move(frame));
    }
    // The loop is the application block NETSCAPE2.0 whose sub-block 1 holds the count 0; giflib
    // keeps it with the first frame, as the blocks before an image belong to it.
    const auto loops = [](const ExtensionBlock* blocks, int count) {
        for (int i = 0; i + 1 < count; ++i) {
            const ExtensionBlock& app = blocks[i];
            const ExtensionBlock& data_block = blocks[i + 1];
            if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                std::string_view(reinterpret_cast<const char*>(app.Bytes), 11) == "NETSCAPE2.0" &&
                data_block.ByteCount == 3 && data_block.Bytes[0] == 1 && data_block.Bytes[1] == 0 &&
                data_block.Bytes[2] == 0)
                return true;
        }
        return false;
    };
    out.loops_for_ever = loops(gif->ExtensionBlocks, gif->ExtensionBlockCount) ||
                         (gif->ImageCount > 0 && loops(gif->SavedImages[0].ExtensionBlocks,
                                                       gif->SavedImages[0].ExtensionBlockCount));
    DGifCloseFile(gif, nullptr);
    return out;
}

inline StoredGif read_gif(const std::filesystem::path& path) {
    const std::string data = read_file(path);
    if (data.empty()) {
        StoredGif missing;
        missing.error = "missing or empty";
        return missing;
    }
    return decode_gif(data);
}

// Plays the frames in order: the picture after each, as RGB through the global palette.
class GifPlayer {
public:
    explicit GifPlayer(const StoredGif& gif)
        : gif_(gif), canvas_(static_cast<std::size_t>(gif.width) * static_cast<std::size_t>(gif.height)) {}

    // Lays frame k over the picture; frames go in order, each once.
    void lay(std::size_t k) {
        const StoredFrame& f = gif_.frames[k];
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                canvas_[static_cast<std::size_t>((f.top + y) * gif_.width + f.left + x)] =
                    f.colors[static_cast<std::size_t>(y * f.width + x)];
    }

    RgbImage picture() const {
        RgbImage image{gif_.width, gif_.height, {}};
        image.rgb.reserve(canvas_.size() * 3);
        for (const std::uint8_t c : canvas_) {
            const auto& rgb = gif_.palette.at(c);
            image.rgb.insert(image.rgb.end(), rgb.begin(), rgb.end());
        }
        return image;
    }

private:
    const StoredGif& gif_;
    std::vector<std::uint8_t> canvas_;
};

}  // namespace velmarin::testing
