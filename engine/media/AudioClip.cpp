/*
 * Turns the header of a WAV file into a clip that knows its rate, channels and length in frames;
 * the sound data itself is not read. The loader checks the RIFF/WAVE signature, walks the chunks
 * up to "data", then works out the frame count from what it gathered. Each failure returns null
 * with the reason in `error`. The registration at the end hands this loader to the content
 * registry.
 */
#include "engine/media/AudioClip.h"

#include "engine/content/Registry.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {

// The length is rounded to whole frames: 0.5 s at 44100 Hz gives 22050.
AudioClip::AudioClip(std::string name, double lengthSeconds, int freq, int ch)
    : Asset(std::move(name)), frequency(freq), channels(ch),
      samples(static_cast<long long>(std::llround(lengthSeconds * freq))) {}

namespace {
// Built byte by byte, so the result does not depend on the host's byte order; widening before the
// shift keeps the top byte out of an int's sign bit.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
} // namespace

std::unique_ptr<AudioClip> AudioClip::load(const std::string& absolutePath, std::string& error) {
    std::ifstream in(absolutePath, std::ios::binary);
    if (!in) {
        error = "cannot open the audio file";
        return nullptr;
    }
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string(riff, riff + 4) != "RIFF" ||
        std::string(riff + 8, riff + 12) != "WAVE") {
        error = "not a WAV file (audio clips are RIFF/WAVE files)";
        return nullptr;
    }
    int rate = 0, ch = 0, bits = 0, tag = 0, blockAlign = 0, samplesPerBlock = 0;
    uint32_t dataBytes = 0;
    long long factSamples = -1;
    bool haveFormat = false, haveData = false;
    unsigned char chunk[8];
    // The walk ends at the data chunk, so format and fact chunks count only when they come before
    // it.
    while (!haveData && in.read(reinterpret_cast<char*>(chunk), 8)) {
        std::string id(chunk, chunk + 4);
        uint32_t size = le32(chunk + 4);
        if (id == "fmt ") {
            unsigned char f[20] = {};
            // An 18-byte format chunk is read as 16 bytes and the other 2 are skipped below;
            // `samplesPerBlock` then stays 0.
            const uint32_t head = size >= 20 ? 20 : 16;
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), head))
                break;
            tag = le16(f);
            ch = le16(f + 2);
            rate = static_cast<int>(le32(f + 4));
            blockAlign = le16(f + 12);
            bits = le16(f + 14);
            if (head == 20)
                samplesPerBlock = le16(f + 18); // the ADPCM formats' extension
            haveFormat = true;
            // Chunks are padded to an even length, so an odd size has one more byte to skip before
            // the next header.
            in.seekg(static_cast<std::streamoff>(size - head + (size & 1)), std::ios::cur);
        } else if (id == "fact" && size >= 4) {
            unsigned char f[4];
            if (!in.read(reinterpret_cast<char*>(f), 4))
                break;
            factSamples = le32(f);
            in.seekg(static_cast<std::streamoff>(size - 4 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            dataBytes = size;
            haveData = true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    // These checks also keep the divisor below from being zero; a rate too large for int turns
    // negative and is refused here.
    if (!haveFormat || !haveData || rate <= 0 || ch <= 0 || bits <= 0) {
        error = "damaged WAV file (no format or data chunk)";
        return nullptr;
    }
    // Compressed clips (IMA or MS ADPCM, which keep speech small) state their length
    // in frames in a "fact" chunk, or in whole blocks of samplesPerBlock frames.
    constexpr int kMsAdpcm = 2, kImaAdpcm = 0x11;
    long long frames = 0;
    if (tag != kMsAdpcm && tag != kImaAdpcm) {
        // Bits are rounded up to whole bytes: 16-bit stereo takes 2 * 2 = 4 bytes a frame, so
        // 176400 bytes are 44100 frames.
        frames =
            static_cast<long long>(dataBytes) / (static_cast<long long>(ch) * ((bits + 7) / 8));
    } else if (factSamples >= 0) {
        frames = factSamples;
    } else if (blockAlign > 0 && samplesPerBlock > 0) {
        // A trailing partial block is not counted: 10300 bytes in blocks of 1024 are 10 blocks,
        // with 2041 frames each 20410.
        frames =
            static_cast<long long>(dataBytes / static_cast<uint32_t>(blockAlign)) * samplesPerBlock;
    } else {
        error = "damaged ADPCM WAV file (no fact chunk and no block size)";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->path = absolutePath;
    clip->frequency = rate;
    clip->channels = ch;
    clip->samples = frames;
    auto slash = absolutePath.find_last_of('/');
    std::string file = slash == std::string::npos ? absolutePath : absolutePath.substr(slash + 1);
    // Only the last extension goes: "sfx/door.open.wav" is named "door.open".
    clip->setName(file.substr(0, file.find_last_of('.')));
    return clip;
}

} // namespace engine

ROOMQUEST_REGISTER(engine::AudioClip, "AudioClip") {
    t.fromFile([](const std::string& path, std::string& error) -> std::unique_ptr<engine::Asset> {
        return engine::AudioClip::load(path, error);
    });
}
