// Pictures of chosen sizes and proportions, built from the input's bytes rather than
// decoded from them (a decoder's checksums would stop a mutated size): one target
// picture described as the camera describes a target, then frames of their own sizes
// and channels fed to the camera pipeline one after the other, some showing the target
// so that it is tracked when the next frame's size changes. Whatever the sizes, the
// vision code answers: a description (empty for a picture too narrow), a frame looked
// at or skipped with its reason, never an abort.

#include "engine/ar/vision/VisionPipeline.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace engine::ar::vision;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned word() { return unsigned(byte()) << 8 | byte(); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A size of up to 4000 on a side and 1.2 million pixels: small pictures, slivers of
// one pixel and everything between.
void pickSize(Bytes& in, int& w, int& h) {
    w = 1 + int(in.word() % 4000);
    h = 1 + int(in.word() % 4000);
    while (int64_t(w) * h > 1'200'000)
        (w > h ? w : h) /= 2;
}

// Flat, noise, stripes or checks, as the next byte says.
cv::Mat picture(Bytes& in, int w, int h, int channels) {
    cv::Mat m(h, w, channels == 3 ? CV_8UC3 : CV_8UC1);
    uint8_t kind = in.byte(), seed = in.byte();
    switch (kind % 4) {
    case 0:
        m.setTo(cv::Scalar::all(seed));
        break;
    case 1: {
        cv::RNG rng(seed);
        rng.fill(m, cv::RNG::UNIFORM, 0, 256);
        break;
    }
    default:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * channels; ++x)
                m.ptr(y)[x] = uint8_t(
                    kind % 4 == 2 ? (x / (1 + seed % 16)) * 90
                                  : ((x / channels / (2 + seed % 9)) ^ (y / (2 + seed % 7))) * 77);
    }
    return m;
}

FrameView viewOf(const cv::Mat& m) {
    return {m.cols, m.rows, m.channels(), m.step[0], m.data};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cv::setNumThreads(1);
    Bytes in(data, size);
    int tw = 0, th = 0;
    pickSize(in, tw, th);
    cv::Mat target = picture(in, tw, th, in.byte() % 2 ? 3 : 1);
    TargetModel model = describeTarget("fuzzed", viewOf(target));
    bool narrow = !unrecognisableSize(tw, th).empty();
    if (narrow && model.size() != 0)
        __builtin_trap();
    if (model.points.size() * kDescriptorBytes != model.descriptors.size())
        __builtin_trap();

    VisionPipeline pipeline;
    pipeline.setTargets({model});
    double time = 0;
    for (int frame = 0; frame < 6 && !in.empty(); ++frame) {
        int w = 0, h = 0;
        pickSize(in, w, h);
        int channels = in.byte() % 2 ? 3 : 1;
        cv::Mat f = picture(in, w, h, channels);
        // Some frames show the target, as large as fits in the middle half.
        if (in.byte() % 2 && !target.empty() && w >= 4 && h >= 4) {
            double s = std::min(w / 2.0 / tw, h / 2.0 / th);
            int pw = std::max(1, int(tw * s)), ph = std::max(1, int(th * s));
            cv::Mat shown;
            cv::Mat source = target;
            if (source.channels() != channels)
                cv::cvtColor(target, source,
                             channels == 3 ? cv::COLOR_GRAY2BGR : cv::COLOR_BGR2GRAY);
            cv::resize(source, shown, cv::Size(pw, ph));
            shown.copyTo(f(cv::Rect((w - pw) / 2, (h - ph) / 2, pw, ph)));
        }
        std::string problem;
        bool looked = pipeline.process(viewOf(f), time += 1.0 / 30, &problem);
        // A skipped frame says why, and a frame is skipped exactly when its size
        // cannot be looked at (OpenCV refusing one of a usable size is a finding).
        if (looked == !problem.empty() || looked != unusableFrameSize(w, h).empty())
            __builtin_trap();
        if (pipeline.states().size() != 1)
            __builtin_trap();
    }
    return 0;
}
