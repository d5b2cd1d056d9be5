#pragma once
// Decoding of PNG and JPEG picture files into 8-bit pixels, on libpng and
// libjpeg-turbo. Every part of the engine that reads a picture goes through here, so
// the same file gives the same pixels wherever it is read:
//
//   Grey  one byte a pixel (a colour picture is converted with the usual
//         0.299 R + 0.587 G + 0.114 B weights);
//   Bgr   three bytes a pixel, blue first (a grey picture is repeated in each, an
//         alpha channel is dropped, a palette is expanded);
//   Rgba  four bytes a pixel, red first (opaque where the file has no alpha).
//
// Sixteen-bit PNG samples are cut to their high byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::media {

enum class PixelLayout { Grey, Bgr, Rgba };

struct DecodedImage {
    int width = 0;
    int height = 0;
    int channels = 0;            // 1, 3 or 4
    std::vector<uint8_t> pixels; // rows top to bottom, no padding
};

// True for the first bytes of a PNG or a JPEG file.
bool isDecodablePicture(const uint8_t* data, size_t size);

// Decodes `size` bytes into `out`. False with the reason in `error` ("damaged PNG image
// (...)", "not a PNG or JPEG image"); `out` is left empty then.
bool decodeImage(const uint8_t* data, size_t size, PixelLayout layout, DecodedImage& out,
                 std::string& error);

// Reads and decodes the file at `path`. The error names the file: "cannot read the
// image PATH: damaged JPEG image (...)".
bool readImageFile(const std::string& path, PixelLayout layout, DecodedImage& out,
                   std::string& error);

} // namespace engine::media
