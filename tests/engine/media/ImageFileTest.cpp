#include "engine/media/ImageFile.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::media::DecodedImage;
using engine::media::PixelLayout;

namespace {

using Bytes = std::vector<uint8_t>;

// A colourful picture with hard edges and gradients, so that a wrong channel order,
// row stride or colour conversion shows.
cv::Mat pattern(int w, int h) {
    // OpenCV keeps the channels as blue, green, red, alpha: blue grows with x, green with y, and
    // red and alpha mix both, so no two channels are alike.
    cv::Mat m(h, w, CV_8UC4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.at<cv::Vec4b>(y, x) = {uint8_t(x * 255 / w), uint8_t(y * 255 / h),
                                     uint8_t((x ^ y) & 0xFF), uint8_t((x * 7 + y) & 0xFF)};
    return m;
}

// JPEG loses detail, so its result must not be compared with the source picture; PNG gives the
// same pixels back.
Bytes encode(const std::string& ext, const cv::Mat& m, std::vector<int> params = {}) {
    std::vector<uchar> out;
    EXPECT_TRUE(cv::imencode(ext, m, out, params));
    return Bytes(out.begin(), out.end());
}

// A PNG with a colour palette and a transparent entry, which OpenCV does not write.
Bytes palettePng(int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP;
    image.colormap_entries = 4;
    // Four RGBA entries: the third is fully transparent and the fourth half so.
    const uint8_t colours[16] = {255, 0, 0, 255, 0, 200, 0, 255, 10, 20, 250, 0, 90, 90, 90, 128};
    Bytes index(size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        index[size_t(i)] = uint8_t((i / 3 + i / w) % 4);
    // The first call has no buffer and only asks for the size; the second writes the file into a
    // buffer that large.
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, index.data(), 0, colours));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, index.data(), 0, colours));
    // The second call sets the size actually written, so spare bytes at the end are cut off.
    out.resize(size);
    return out;
}

// Wraps the pixels without copying them, taking the rows as tightly packed. The image must outlive
// the result and must not be decoded into meanwhile.
cv::Mat asMat(DecodedImage& d) {
    return cv::Mat(d.height, d.width, CV_8UC(d.channels), d.pixels.data());
}

void expectSame(const cv::Mat& want, const cv::Mat& got, const std::string& what) {
    // Size and type have to match first, since the norm cannot compare unlike matrices. The
    // largest difference being 0 then means that every value is equal.
    ASSERT_EQ(want.size(), got.size()) << what;
    ASSERT_EQ(want.type(), got.type()) << what;
    EXPECT_EQ(cv::norm(want, got, cv::NORM_INF), 0) << what;
}

std::string write(const engine::test::TempFolder& dir, const std::string& name, const Bytes& b) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return (dir / name).string();
}

} // namespace

// Every kind of file gives, in each layout, the pixels OpenCV's own reader gives, so
// nothing the engine reads looks different from before.
TEST(ImageFile, DecodesAsOpenCvReads) {
    // Odd sides, so rows do not fall on a round byte count and a padding mistake would shift the
    // picture.
    cv::Mat rgba = pattern(37, 23), bgr, grey, wide;
    cv::cvtColor(rgba, bgr, cv::COLOR_BGRA2BGR);
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    // 257 spreads 8 bits over the full 16: 255 becomes 65535, and 1 becomes 257.
    bgr.convertTo(wide, CV_16UC3, 257.0);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"grey PNG", encode(".png", grey)},
        {"RGB PNG", encode(".png", bgr)},
        {"RGBA PNG", encode(".png", rgba)},
        {"16-bit PNG", encode(".png", wide)},
        {"palette PNG", palettePng(19, 11)},
        {"colour JPEG", encode(".jpg", bgr, {cv::IMWRITE_JPEG_QUALITY, 90})},
        {"grey JPEG", encode(".jpg", grey)},
        {"progressive JPEG", encode(".jpg", bgr, {cv::IMWRITE_JPEG_PROGRESSIVE, 1})},
    };
    for (auto& c : cases) {
        for (auto [layout, flag] : {std::pair{PixelLayout::Bgr, cv::IMREAD_COLOR},
                                    std::pair{PixelLayout::Grey, cv::IMREAD_GRAYSCALE}}) {
            DecodedImage got;
            std::string error;
            ASSERT_TRUE(
                engine::media::decodeImage(c.bytes.data(), c.bytes.size(), layout, got, error))
                << c.name << ": " << error;
            // The expected pixels come from decoding the same bytes, so JPEG loss is equal on both
            // sides.
            cv::Mat want = cv::imdecode(std::vector<uchar>(c.bytes.begin(), c.bytes.end()), flag);
            expectSame(want, asMat(got),
                       c.name + std::string(flag == cv::IMREAD_COLOR ? " colour" : " grey"));
        }
    }
    // Four channels keep the file's alpha, red first.
    Bytes png = encode(".png", rgba);
    DecodedImage got;
    std::string error;
    ASSERT_TRUE(engine::media::decodeImage(png.data(), png.size(), PixelLayout::Rgba, got, error));
    cv::Mat want;
    // PNG keeps every value, so here the source itself, with red and blue swapped, is the expected
    // picture.
    cv::cvtColor(rgba, want, cv::COLOR_BGRA2RGBA);
    expectSame(want, asMat(got), "RGBA layout");
    Bytes jpg = encode(".jpg", bgr);
    ASSERT_TRUE(engine::media::decodeImage(jpg.data(), jpg.size(), PixelLayout::Rgba, got, error));
    EXPECT_EQ(got.channels, 4);
    // The fourth byte is the alpha of the first pixel, which a JPEG does not store and the decoder
    // has to fill in.
    EXPECT_EQ(got.pixels[3], 0xFF) << "a JPEG is opaque";
}

// A damaged or foreign file is an error that names the file and what is wrong, with
// no pixels, and never a half-grey picture.
TEST(ImageFile, DamagedFilesAreClearErrors) {
    cv::Mat bgr;
    cv::cvtColor(pattern(64, 48), bgr, cv::COLOR_BGRA2BGR);
    Bytes png = encode(".png", bgr), jpg = encode(".jpg", bgr);
    // A JPEG whose entropy data stops at a marker after a few bytes, and the same file
    // claiming 4000 x 4000 pixels: libjpeg only warns and fills the rest grey (the
    // second is refused before any pixel memory is taken).
    size_t scan = 0;
    while (scan + 1 < jpg.size() && !(jpg[scan] == 0xFF && jpg[scan + 1] == 0xDA))
        ++scan;
    ASSERT_LT(scan + 20, jpg.size());
    Bytes cut(jpg.begin(), jpg.begin() + long(scan + 20));
    cut.insert(cut.end(), {0xFF, 0xD9});
    Bytes huge = cut;
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 4000 >> 8, huge[i + 6] = 4000 & 0xFF; // height
            huge[i + 7] = 4000 >> 8, huge[i + 8] = 4000 & 0xFF; // width
            break;
        }
    // Bytes that belong to no segment between two markers.
    Bytes extraneous(jpg.begin(), jpg.begin() + long(scan));
    extraneous.insert(extraneous.end(), {0x12, 0x34});
    extraneous.insert(extraneous.end(), jpg.begin() + long(scan), jpg.end());
    engine::test::TempFolder dir;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"short.png", Bytes(png.begin(), png.begin() + long(png.size() / 2)), "damaged PNG"},
        {"short.jpg", Bytes(jpg.begin(), jpg.begin() + long(jpg.size() / 2)), "damaged JPEG"},
        {"header.jpg", Bytes(jpg.begin(), jpg.begin() + 40), "damaged JPEG"},
        {"marker.jpg", cut, "damaged JPEG image (Corrupt JPEG data: premature end of data"},
        {"huge.jpg", huge, "damaged JPEG image (its header claims 4000 x 4000 pixels, more than"},
        {"extraneous.jpg", extraneous, "damaged JPEG image (Corrupt JPEG data: 2 extraneous"},
        {"text.png", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "not a PNG or JPEG image"},
        {"empty.jpg", Bytes{}, "not a PNG or JPEG image"},
    };
    for (auto& c : cases) {
        std::string path = write(dir, c.name, c.bytes);
        DecodedImage got;
        std::string error;
        EXPECT_FALSE(engine::media::readImageFile(path, PixelLayout::Bgr, got, error)) << c.name;
        EXPECT_NE(error.find("cannot read the image " + path + ": " + c.reason), std::string::npos)
            << error;
        EXPECT_TRUE(got.pixels.empty()) << c.name;
    }
    DecodedImage got;
    std::string error;
    std::string missing = (dir / "none.png").string();
    EXPECT_FALSE(engine::media::readImageFile(missing, PixelLayout::Grey, got, error));
    EXPECT_EQ(error, "cannot read the image " + missing + " (missing or unreadable)");
    // A FIFO is refused without waiting for a writer.
    std::string fifo = (dir / "fifo.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(engine::media::readImageFile(fifo, PixelLayout::Grey, got, error));
    EXPECT_EQ(error, "cannot read the image " + fifo + ": it is a FIFO, not a regular file");
    // The whole file reads as the buffer does.
    std::string good = write(dir, "good.png", png);
    ASSERT_TRUE(engine::media::readImageFile(good, PixelLayout::Bgr, got, error)) << error;
    expectSame(bgr, asMat(got), "file");
}
