/*
 * Finds an image's size from its header and builds a Sprite holding the path, size and name,
 * without decoding pixels. load reads the first 32 bytes and picks the format by signature, not by
 * file extension; for JPEG it hands the open stream to jpegSize, because the frame header has no
 * fixed place. verifyPicture is registered as a separate file check: it runs load, then decodes
 * the whole file where a decoder exists and compares the two sizes.
 */
#include "engine/render/Sprite.h"

#include "engine/content/Pack.h"
#include "engine/content/Registry.h"
#include "engine/media/ImageFile.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {

Sprite::Sprite(std::string name, int w, int h, std::string p)
    : Asset(std::move(name)), path(std::move(p)), width(w), height(h) {}

namespace {

// Each byte is widened before its shift; a plain byte promotes to int, where a value of 128 or
// more shifted by 24 would not fit.
uint32_t be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const unsigned char* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
int32_t le32(const unsigned char* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                   (uint32_t(p[3]) << 24));
}

// JPEG: walk the markers up to the first start-of-frame.
bool jpegSize(std::ifstream& in, int& w, int& h) {
    // Skips the two-byte start-of-image marker. Each pass then reads a segment's marker and its
    // big-endian length together.
    in.seekg(2);
    unsigned char m[4];
    while (in.read(reinterpret_cast<char*>(m), 4)) {
        if (m[0] != 0xFF)
            return false;
        uint8_t marker = m[1];
        uint16_t len = be16(m + 2);
        // C4, C8 and CC lie inside the start-of-frame range but do not begin a frame, so they are
        // skipped like other segments.
        bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            unsigned char f[5];
            if (!in.read(reinterpret_cast<char*>(f), 5))
                return false;
            // The first byte of the frame header is the sample precision; height comes before
            // width.
            h = be16(f + 1);
            w = be16(f + 3);
            return true;
        }
        // The length counts its own two bytes, so a smaller value is damage, and the seek below
        // would go backwards. A length of 16 leaves 14 bytes to skip.
        if (len < 2)
            return false;
        in.seekg(len - 2, std::ios::cur);
    }
    return false;
}

} // namespace

std::unique_ptr<Sprite> Sprite::load(const std::string& absolutePath, std::string& error) {
    std::ifstream in(absolutePath, std::ios::binary);
    if (!in) {
        error = "cannot open the image file";
        return nullptr;
    }
    std::array<unsigned char, 32> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    size_t got = static_cast<size_t>(in.gcount());
    // A file shorter than 32 bytes leaves the stream in a failed state, and jpegSize could not
    // seek or read until that is cleared.
    in.clear();
    int w = 0, h = 0;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 24 && std::equal(png, png + 8, head.begin()) &&
        std::string(head.begin() + 12, head.begin() + 16) == "IHDR") {
        // A size too large for int turns negative here and is refused by the range check below.
        w = static_cast<int>(be32(&head[16]));
        h = static_cast<int>(be32(&head[20]));
    } else if (got >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
        if (!jpegSize(in, w, h)) {
            error = "damaged JPEG image (no frame header)";
            return nullptr;
        }
    } else if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        w = le32(&head[18]);
        h = le32(&head[22]);
        // BMP marks rows stored top-down with a negative height: -600 means 600 rows.
        h = h < 0 ? -h : h;
    } else if (got >= 10 && std::string(head.begin(), head.begin() + 3) == "GIF") {
        w = le16(&head[6]);
        h = le16(&head[8]);
    } else {
        error = "not an image file that sprites can use (PNG, JPEG, BMP or GIF)";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) {
        error = "image has an invalid size " + std::to_string(w) + "x" + std::to_string(h);
        return nullptr;
    }
    auto s = std::make_unique<Sprite>();
    s->path = absolutePath;
    s->width = w;
    s->height = h;
    auto slash = absolutePath.find_last_of('/');
    std::string file = slash == std::string::npos ? absolutePath : absolutePath.substr(slash + 1);
    // "art/door.open.png" is named "door.open"; a file without a dot keeps its full name, since
    // the search then returns npos.
    s->setName(file.substr(0, file.find_last_of('.')));
    return s;
}

namespace {

// Decodes the whole picture (loading reads its header only): empty when it decodes to
// the size its header gives, else what is wrong.
std::string verifyPicture(const std::string& absolutePath) {
    std::string error;
    auto header = Sprite::load(absolutePath, error);
    // A header that load refuses is reported as is, before any decoding.
    if (!header)
        return error;
    std::ifstream in(absolutePath, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (!media::isDecodablePicture(bytes.data(), bytes.size()))
        return {}; // BMP and GIF: no decoder at hand, the header was read
    media::DecodedImage picture;
    if (!media::decodeImage(bytes.data(), bytes.size(), media::PixelLayout::Grey, picture, error))
        return error;
    int w = picture.width, h = picture.height;
    if (w != header->width || h != header->height)
        return "the image decodes to " + std::to_string(w) + "x" + std::to_string(h) +
               " but its header says " + std::to_string(header->width) + "x" +
               std::to_string(header->height);
    return {};
}

// The constant exists for its initialiser, which registers the check during static initialisation.
[[maybe_unused]] const bool pictureCheck =
    content::registerFileCheck(typeid(Sprite), verifyPicture);

} // namespace

} // namespace engine

ROOMQUEST_REGISTER(engine::Sprite, "Sprite") {
    t.fromFile([](const std::string& path, std::string& error) -> std::unique_ptr<engine::Asset> {
        return engine::Sprite::load(path, error);
    });
}
