#include "engine/media/ImageFile.h"

#include "engine/core/RegularFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace engine::media {

namespace {

// Pictures larger than this are refused before any pixel memory is taken.
constexpr long long kMaxPixels = 100'000'000;
constexpr int kMaxSide = 65'535;
constexpr double kMaxJpegPixelsPerByte = 4096;

int channelsOf(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Grey:
        return 1;
    case PixelLayout::Bgr:
        return 3;
    case PixelLayout::Rgba:
        return 4;
    }
    return 0;
}

bool isPng(const uint8_t* data, size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}
bool isJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Both decoders call this once the header is read and before allocate(). A picture of 20,000 x
// 5,000 is exactly 100,000,000 pixels and passes; 20,000 x 5,001 is refused.
bool sizeFits(unsigned long w, unsigned long h, std::string& error) {
    if (w == 0 || h == 0 || w > unsigned(kMaxSide) || h > unsigned(kMaxSide) ||
        (long long)w * (long long)h > kMaxPixels) {
        error = "picture too large or empty (" + std::to_string(w) + " x " + std::to_string(h) +
                " pixels)";
        return false;
    }
    return true;
}

void allocate(DecodedImage& out, unsigned long w, unsigned long h, int channels) {
    out.width = int(w);
    out.height = int(h);
    out.channels = channels;
    out.pixels.assign(size_t(w) * h * size_t(channels), 0);
}

// ---- PNG ----

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
    std::string message;
};

// Feeds libpng from memory. `at` never passes `size`, so the subtraction cannot wrap, whereas a
// sum of `at` and a huge `n` could.
void pngRead(png_structp png, png_bytep to, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->size - src->at < n)
        png_error(png, "the file ends early");
    std::memcpy(to, src->data + src->at, n);
    src->at += n;
}

// The same PngSource serves as error pointer and read pointer, so the message kept here is still
// there after the jump into decodePng().
void pngFail(png_structp png, png_const_charp message) {
    auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
    src->message = message;
    png_longjmp(png, 1);
}

// Warnings are dropped: a picture that only causes these still decodes.
void pngWarn(png_structp, png_const_charp) {}

bool decodePng(const uint8_t* data, size_t size, PixelLayout layout, DecodedImage& out,
               std::string& error) {
    PngSource src{data, size, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngFail, pngWarn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory reading a PNG";
        return false;
    }
    // Everything that lives across the long jump is declared before it.
    std::vector<png_bytep> rows;
    volatile bool tooLarge = false; // set between setjmp and longjmp
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out = {};
        if (!tooLarge)
            error = "damaged PNG image (" + src.message + ")";
        return false;
    }
    png_set_read_fn(png, &src, pngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    if (!sizeFits(w, h, error)) {
        tooLarge = true;
        png_error(png, "too large");
    }
    bool colour = (type & PNG_COLOR_MASK_COLOR) != 0;
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (!colour && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    switch (layout) {
    case PixelLayout::Grey:
        png_set_strip_alpha(png);
        if (colour)
            png_set_rgb_to_gray(png, 1, 0.299, 0.587);
        break;
    case PixelLayout::Bgr:
        png_set_strip_alpha(png);
        if (colour)
            png_set_bgr(png);
        else
            png_set_gray_to_rgb(png);
        break;
    case PixelLayout::Rgba:
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        if (!colour)
            png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        break;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    int channels = channelsOf(layout);
    if (png_get_rowbytes(png, info) != size_t(w) * size_t(channels))
        png_error(png, "unexpected pixel layout");
    allocate(out, w, h, channels);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = out.pixels.data() + size_t(y) * w * size_t(channels);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- JPEG ----

struct JpegErrors {
    // Must stay the first member: jpegFail() casts libjpeg's pointer to it back to the whole
    // struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    std::string message;
};

void jpegFail(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    e->message = text;
    std::longjmp(e->jump, 1);
}

// libjpeg only warns about corrupt data (a file that ends before its last scan, entropy
// data cut short by a marker, bytes that do not belong, a bad Huffman code...) and fills
// what it could not decode with grey; here every such warning is a damaged file. Only
// the warnings about metadata it reads past (an unknown JFIF revision, a bad ICC or
// Adobe marker) leave the pixels whole.
void jpegMessage(j_common_ptr info, int level) {
    if (level >= 0)
        return; // trace messages
    switch (info->err->msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
        return;
    default:
        jpegFail(info);
    }
}

bool decodeJpeg(const uint8_t* data, size_t size, PixelLayout layout, DecodedImage& out,
                std::string& error) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail;
    errors.mgr.emit_message = jpegMessage;
    // Everything that lives across the long jump is declared before it.
    std::vector<uint8_t> line;
    volatile bool tooLarge = false; // set between setjmp and longjmp
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        out = {};
        if (!tooLarge)
            error = "damaged JPEG image (" + errors.message + ")";
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!sizeFits(info.image_width, info.image_height, error)) {
        tooLarge = true;
        std::longjmp(errors.jump, 1);
    }
    // Huffman-coded data spends at least a bit on every 8 x 8 block of a component at
    // full size, so a file cannot hold more than 512 pixels a byte; a header that
    // claims far more (here eight times as much) is damage, found before any pixel
    // memory is taken. Arithmetic coding can go further and is left to the decoder.
    if (!info.arith_code && double(info.image_width) * double(info.image_height) >
                                kMaxJpegPixelsPerByte * double(size)) {
        error = "damaged JPEG image (its header claims " + std::to_string(info.image_width) +
                " x " + std::to_string(info.image_height) + " pixels, more than its " +
                std::to_string(size) + " bytes can hold)";
        tooLarge = true;
        std::longjmp(errors.jump, 1);
    }
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        info.out_color_space = JCS_CMYK;
    else if (layout == PixelLayout::Grey)
        info.out_color_space = JCS_GRAYSCALE;
    else
        info.out_color_space = layout == PixelLayout::Bgr ? JCS_EXT_BGR : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    int channels = channelsOf(layout);
    allocate(out, info.output_width, info.output_height, channels);
    line.resize(size_t(info.output_width) * size_t(info.output_components));
    while (info.output_scanline < info.output_height) {
        uint8_t* row =
            out.pixels.data() + size_t(info.output_scanline) * info.output_width * size_t(channels);
        JSAMPROW target = cmyk ? line.data() : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (!cmyk)
            continue;
        // Adobe's CMYK files store the inks inverted: each colour is ink * black / 255.
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            const uint8_t* p = line.data() + x * 4;
            int r = p[0] * p[3] / 255, g = p[1] * p[3] / 255, b = p[2] * p[3] / 255;
            uint8_t* o = row + x * size_t(channels);
            if (layout == PixelLayout::Grey)
                o[0] = uint8_t((r * 299 + g * 587 + b * 114 + 500) / 1000);
            else if (layout == PixelLayout::Bgr)
                o[0] = uint8_t(b), o[1] = uint8_t(g), o[2] = uint8_t(r);
            else
                o[0] = uint8_t(r), o[1] = uint8_t(g), o[2] = uint8_t(b), o[3] = 0xFF;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool isDecodablePicture(const uint8_t* data, size_t size) {
    return isPng(data, size) || isJpeg(data, size);
}

bool decodeImage(const uint8_t* data, size_t size, PixelLayout layout, DecodedImage& out,
                 std::string& error) {
    out = {};
    if (isPng(data, size))
        return decodePng(data, size, layout, out, error);
    if (isJpeg(data, size))
        return decodeJpeg(data, size, layout, out, error);
    error = "not a PNG or JPEG image";
    return false;
}

bool readImageFile(const std::string& path, PixelLayout layout, DecodedImage& out,
                   std::string& error) {
    out = {};
    // Only a regular file is opened: a FIFO named as a picture never blocks the reader.
    std::string bytes, why;
    switch (readRegularFile(path, bytes, why)) {
    case FileRead::Ok:
        break;
    case FileRead::NotRegular:
        error = "cannot read the image " + path + ": it " + why;
        return false;
    default:
        error = "cannot read the image " + path + " (missing or unreadable)";
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!decodeImage(data, bytes.size(), layout, out, error)) {
        error = "cannot read the image " + path + ": " + error;
        return false;
    }
    return true;
}

} // namespace engine::media
