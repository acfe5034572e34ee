// Writes pictures as 8-bit RGB PNG files. libpng writes the file: signature, header, chunks with
// their CRCs. The pixel rows are compressed by ISA-L's igzip, which packs a screen's long runs in
// a fraction of the time zlib's deflate takes over the same 672 KB, and handed to libpng as IDAT
// chunks.
#include "files/png_file.h"

#include <isa-l/igzip_lib.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "files/output_file.h"

namespace velmarin {

namespace {

// Rows go to the compressor in batches of about this many bytes: one call a row costs twice the time.
constexpr std::size_t batch_bytes = 32 * 1024;
constexpr std::size_t level_buffer_bytes = ISAL_DEF_LVL1_SMALL;  // igzip's working space at level 1
constexpr std::size_t idat_bytes = 16 * 1024;  // compressed bytes per IDAT chunk; a graph needs one
constexpr png_byte idat_name[5] = "IDAT";
constexpr png_byte iend_name[5] = "IEND";
constexpr std::uint8_t filter_none = 0;  // each row is stored as it is, after its filter byte

// Puts `count` rows from `first` at out, row k at out + k * stride; may write one byte past each row.
using RowFill = std::function<void(int first, int count, std::uint8_t* out, std::size_t stride)>;

// The compressor's state and buffers, left uninitialised: igzip sets up what it uses, the rows are
// filled before they are read, and pages nobody touches are never mapped. They live outside the
// frame that libpng may leave by longjmp.
struct Compressor {
    explicit Compressor(std::size_t row_bytes)
        : rows_per_batch(std::max<std::size_t>(1, batch_bytes / row_bytes)),
          stream(std::make_unique_for_overwrite<isal_zstream>()),
          level_buffer(std::make_unique_for_overwrite<std::uint8_t[]>(level_buffer_bytes)),
          rows(std::make_unique_for_overwrite<std::uint8_t[]>(rows_per_batch * row_bytes + 1)),
          idat(std::make_unique_for_overwrite<std::uint8_t[]>(idat_bytes)) {}

    std::size_t rows_per_batch;
    std::unique_ptr<isal_zstream> stream;
    std::unique_ptr<std::uint8_t[]> level_buffer;
    std::unique_ptr<std::uint8_t[]> rows;
    std::unique_ptr<std::uint8_t[]> idat;
};

void write_idat(png_structp png, Compressor& c) {
    const std::size_t size = idat_bytes - c.stream->avail_out;
    if (size > 0) png_write_chunk(png, idat_name, c.idat.get(), size);
    c.stream->next_out = c.idat.get();
    c.stream->avail_out = idat_bytes;
}

// The zlib stream of the filtered rows, as IDAT chunks. False when igzip fails or stalls.
bool compress_rows(png_structp png, Compressor& c, int width, int height, const RowFill& fill) {
    isal_zstream& stream = *c.stream;
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = c.level_buffer.get();
    stream.level_buf_size = level_buffer_bytes;
    stream.gzip_flag = IGZIP_ZLIB;
    stream.flush = NO_FLUSH;
    stream.next_out = c.idat.get();
    stream.avail_out = idat_bytes;
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3 + 1;
    const int batch = static_cast<int>(c.rows_per_batch);
    for (int first = 0; first < height; first += batch) {
        const int count = std::min(batch, height - first);
        fill(first, count, c.rows.get() + 1, row_bytes);
        for (int k = 0; k < count; ++k) c.rows[static_cast<std::size_t>(k) * row_bytes] = filter_none;
        stream.next_in = c.rows.get();
        stream.avail_in = static_cast<std::uint32_t>(static_cast<std::size_t>(count) * row_bytes);
        stream.end_of_stream = first + count == height ? 1 : 0;
        for (;;) {
            const std::uint32_t in_before = stream.avail_in;
            const std::uint32_t out_before = stream.avail_out;
            if (isal_deflate(&stream) != COMP_OK) return false;
            const bool stalled = stream.avail_in == in_before && stream.avail_out == out_before;
            if (stream.avail_out == 0) write_idat(png, c);
            const bool done =
                stream.end_of_stream != 0 ? stream.internal_state.state == ZSTATE_END : stream.avail_in == 0;
            if (done) break;
            if (stalled) return false;
        }
    }
    write_idat(png, c);
    return true;
}

void write_bytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<OutputFile*>(png_get_io_ptr(png))->write(reinterpret_cast<const char*>(data), size);
}

void flush_nothing(png_structp) {}  // the file is flushed once, when it is committed

// libpng reports errors by longjmp; nothing with a destructor lives in this frame across it.
bool write_file(OutputFile& file, int width, int height, const RowFill& fill, Compressor& c) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, write_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const bool compressed = compress_rows(png, c, width, height, fill);
    if (compressed) png_write_chunk(png, iend_name, nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return compressed;
}

bool write_png(OutputFile& file, int width, int height, const RowFill& fill) {
    if (width <= 0 || height <= 0) return false;
    Compressor compressor(static_cast<std::size_t>(width) * 3 + 1);
    return write_file(file, width, height, fill, compressor);
}

}  // namespace

bool write_png(OutputFile& file, const RgbImage& image) {
    const std::size_t row_bytes = static_cast<std::size_t>(std::max(image.width, 0)) * 3;
    if (image.rgb.size() != row_bytes * static_cast<std::size_t>(std::max(image.height, 0))) return false;
    return write_png(
        file, image.width, image.height, [&](int first, int count, std::uint8_t* out, std::size_t stride) {
            for (int k = 0; k < count; ++k, out += stride)
                std::memcpy(out, image.rgb.data() + static_cast<std::size_t>(first + k) * row_bytes,
                            row_bytes);
        });
}

bool write_png(OutputFile& file, const DisplayModel& model) {
    return write_png(file, model.width_px(), model.height_px(),
                     [&](int first, int count, std::uint8_t* out, std::size_t stride) {
                         model.render_rows(first, count, out, stride);
                     });
}

bool write_png(const std::string& path, const RgbImage& image) {
    OutputFile file(path);
    return write_png(file, image) && file.commit();
}

bool write_png(const std::string& path, const DisplayModel& model) {
    OutputFile file(path);
    return write_png(file, model) && file.commit();
}

}  // namespace velmarin
