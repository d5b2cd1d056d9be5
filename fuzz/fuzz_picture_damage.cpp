// Damaged pictures must not pass as good ones. The input's first byte chooses:
//   even: the rest is a picture file's bytes, as they come;
//   odd:  the rest is a plan: a JPEG of a chosen size, quality and kind is encoded
//         here, then damaged as the plan says (cut short, a marker put into its data,
//         bytes overwritten, the size in its frame header made larger).
// The oracle: a picture the decoder accepts cannot hold far more pixels than its bytes
// can describe. A baseline or progressive JPEG spends at least a bit or two on every
// 8 x 8 block, deflate expands a byte to at most about a thousand; so a picture of more
// than kPixelsPerByte pixels a byte of its file is damage that was accepted as good
// (a JPEG cut at a marker read as a huge grey picture). Arithmetic-coded JPEGs, which
// can legitimately go further, are left out of the oracle.

#include "engine/media/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr double kPixelsPerByte = 16384;

struct Plan {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0; }
    unsigned next16() { return next() << 8 | next(); }
};

// A JPEG of `w` x `h` with a seeded texture (so that its data is not trivially small).
std::vector<std::uint8_t> encodeJpeg(int w, int h, int quality, bool grey, bool progressive,
                                     unsigned seed) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.emit_message = [](j_common_ptr, int) {};
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(w) * std::size_t(info.input_components));
    unsigned state = seed | 1;
    while (info.next_scanline < info.image_height) {
        for (auto& v : row) {
            state = state * 1103515245u + 12345u;
            v = JSAMPLE((state >> 16) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

// Where the entropy-coded data of the first scan starts (after its SOS header).
std::size_t scanStart(const std::vector<std::uint8_t>& j) {
    for (std::size_t i = 2; i + 3 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xDA)
            return i + 2 + (std::size_t(j[i + 2]) << 8 | j[i + 3]);
    return j.size();
}

void damage(std::vector<std::uint8_t>& j, Plan& plan) {
    const std::size_t data = scanStart(j);
    const std::size_t span = j.size() > data ? j.size() - data : 1;
    switch (plan.next() % 4) {
    case 0: // cut short inside the data
        j.resize(data + plan.next16() % span);
        break;
    case 1: { // the data stops at a marker: EOI or a restart marker
        std::size_t at = data + plan.next16() % span;
        j.resize(at);
        j.push_back(0xFF);
        j.push_back(plan.next() & 1 ? 0xD9 : 0xD0);
        break;
    }
    case 2: // bytes overwritten
        for (unsigned n = 1 + plan.next() % 8; n > 0 && !j.empty(); --n)
            j[plan.next16() % j.size()] = std::uint8_t(plan.next());
        break;
    default:
        break;
    }
    // The frame header may claim a larger picture than the data holds.
    if (plan.next() & 1)
        for (std::size_t i = 2; i + 8 < j.size(); ++i)
            if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2)) {
                unsigned h = 1 + plan.next16(), w = 1 + plan.next16();
                j[i + 5] = std::uint8_t(h >> 8), j[i + 6] = std::uint8_t(h);
                j[i + 7] = std::uint8_t(w >> 8), j[i + 8] = std::uint8_t(w);
                break;
            }
}

bool arithmeticCoded(const std::uint8_t* d, std::size_t n) {
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (d[i] == 0xFF && d[i + 1] >= 0xC9 && d[i + 1] <= 0xCF && d[i + 1] != 0xCC)
            return true;
    return false;
}

void decodeAndJudge(const std::uint8_t* d, std::size_t n, engine::media::PixelLayout layout) {
    engine::media::DecodedImage image;
    std::string error;
    bool ok = engine::media::decodeImage(d, n, layout, image, error);
    if (!ok) {
        if (error.empty() || !image.pixels.empty())
            __builtin_trap(); // a refusal names its reason and leaves no pixels
        return;
    }
    double pixels = double(image.width) * double(image.height);
    if (pixels > kPixelsPerByte * double(n) && !arithmeticCoded(d, n))
        __builtin_trap(); // far more picture than the file's bytes can hold
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto layout = engine::media::PixelLayout(data[0] / 2 % 3);
    if (data[0] % 2 == 0) {
        decodeAndJudge(data + 1, size - 1, layout);
        return 0;
    }
    Plan plan{data + 1, size - 1};
    int w = 8 + int(plan.next16() % 320), h = 8 + int(plan.next16() % 320);
    int quality = 10 + int(plan.next() % 90);
    unsigned kind = plan.next();
    std::vector<std::uint8_t> jpeg = encodeJpeg(w, h, quality, kind & 1, kind & 2, plan.next16());
    damage(jpeg, plan);
    decodeAndJudge(jpeg.data(), jpeg.size(), layout);
    return 0;
}
