// The measured part of the targets' rating (TargetRating.h), in the vision module: each
// picture described as the recogniser describes it, drawn at falling sizes through it,
// and compared with every other.

#include "engine/ar/TargetRating.h"

#include "engine/ar/vision/SizeProbe.h"
#include "engine/ar/vision/TargetModel.h"
#include "engine/core/Log.h"
#include "engine/media/ImageFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace engine::ar {

namespace {

using vision::TargetModel;

double coverage(const TargetModel& m, int grid) {
    if (grid <= 0 || m.width <= 0 || m.height <= 0)
        return 0;
    std::vector<char> hit(static_cast<size_t>(grid) * grid, 0);
    for (auto& p : m.points) {
        int cx = std::clamp(static_cast<int>(p[0] * grid / m.width), 0, grid - 1);
        int cy = std::clamp(static_cast<int>(p[1] * grid / m.height), 0, grid - 1);
        hit[static_cast<size_t>(cy) * grid + cx] = 1;
    }
    return static_cast<double>(std::count(hit.begin(), hit.end(), 1)) / hit.size();
}

// An ORB descriptor as four 64-bit words, for the pair scan.
using Descriptor = std::array<uint64_t, 4>;
static_assert(sizeof(Descriptor) == vision::kDescriptorBytes);

std::vector<Descriptor> packed(const TargetModel& m) {
    std::vector<Descriptor> out(m.descriptors.size() / sizeof(Descriptor));
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(out[i].data(), m.descriptors.data() + i * sizeof(Descriptor),
                    sizeof(Descriptor));
    return out;
}

struct Nearest {
    int best = 257, second = 257; // Hamming distances (at most 256)
    void take(int d) {
        if (d < second) {
            second = d < best ? best : d;
            best = std::min(best, d);
        }
    }
};

// Every descriptor of `a` against every one of `b`, once: the two nearest of each in
// the other.
template <class Popcount>
[[gnu::always_inline]] inline void
scanPair(const std::vector<Descriptor>& a, const std::vector<Descriptor>& b,
         std::vector<Nearest>& na, std::vector<Nearest>& nb, Popcount popcount) {
    const Descriptor* y = b.data();
    Nearest* ny = nb.data();
    const size_t m = b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        const Descriptor x = a[i];
        Nearest n;
        for (size_t j = 0; j < m; ++j) {
            int d = popcount(x[0] ^ y[j][0]) + popcount(x[1] ^ y[j][1]) + popcount(x[2] ^ y[j][2]) +
                    popcount(x[3] ^ y[j][3]);
            n.take(d);
            ny[j].take(d);
        }
        na[i] = n;
    }
}

// The machine's population-count instruction where it has one (almost every x86 of
// the last fifteen years): several times faster than the portable count.
#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("popcnt")]] void scanPairFast(const std::vector<Descriptor>& a,
                                            const std::vector<Descriptor>& b,
                                            std::vector<Nearest>& na, std::vector<Nearest>& nb) {
    scanPair(a, b, na, nb, [](uint64_t v) { return __builtin_popcountll(v); });
}
const bool kHasPopcount = __builtin_cpu_supports("popcnt");
#else
void scanPairFast(const std::vector<Descriptor>&, const std::vector<Descriptor>&,
                  std::vector<Nearest>&, std::vector<Nearest>&) {}
const bool kHasPopcount = false;
#endif

// The shares of `a`'s keypoints with a distinct match among `b`'s and of `b`'s among
// `a`'s; the larger of the two.
double matchShare(const std::vector<Descriptor>& a, const std::vector<Descriptor>& b,
                  double ratio) {
    if (a.size() < 2 || b.size() < 2)
        return 0;
    std::vector<Nearest> na(a.size()), nb(b.size());
    if (kHasPopcount)
        scanPairFast(a, b, na, nb);
    else
        scanPair(a, b, na, nb, [](uint64_t v) { return __builtin_popcountll(v); });
    auto share = [ratio](const std::vector<Nearest>& n) {
        auto distinct = std::count_if(
            n.begin(), n.end(), [ratio](const Nearest& m) { return m.best < ratio * m.second; });
        return static_cast<double>(distinct) / n.size();
    };
    return std::max(share(na), share(nb));
}

} // namespace

std::vector<TargetRating> rateTargets(const std::vector<RatedImage>& images,
                                      const RatingLimits& limits) {
    std::vector<TargetRating> out(images.size());
    std::vector<std::vector<Descriptor>> descriptors(images.size());
    std::vector<TargetModel> models(images.size()); // whole, for the size probe
    for (size_t i = 0; i < images.size(); ++i) {
        TargetRating& r = out[i];
        r.name = images[i].name;
        r.file = images[i].file;
        // Described as the camera's recogniser describes it.
        TargetModel model;
        std::string why;
        if (!vision::describeTargetFile(r.name, r.file, model, why)) {
            // Decoded but too narrow, or refused by the describing code: the reason.
            r.error = model.imageWidth > 0 ? cat("'", r.file, "': ", why)
                                           : cat("'", r.file, "' cannot be read as an image");
            continue;
        }
        models[i] = model;
        // Rated on the working image's own points (the small sizes' repeat them).
        model.points.resize(model.primaryPoints);
        model.descriptors.resize(model.primaryPoints * vision::kDescriptorBytes);
        r.keypoints = static_cast<int>(model.size());
        r.coverage = coverage(model, limits.grid);
        r.weak = r.keypoints < limits.minKeypoints || r.coverage < limits.minCoverage;
        descriptors[i] = packed(model);
    }
    // The smallest print found, measured through the recogniser with the whole set.
    if (limits.probeSizes)
        for (size_t i = 0; i < images.size(); ++i) {
            TargetRating& r = out[i];
            media::DecodedImage picture;
            std::string why;
            if (!r.error.empty() ||
                !media::readImageFile(r.file, media::PixelLayout::Grey, picture, why))
                continue;
            vision::FrameView view{picture.width, picture.height, 1, size_t(picture.width),
                                   picture.pixels.data()};
            r.smallestWidth = vision::smallestFoundWidth(models, i, view);
            r.farthest = vision::distanceForWidth(images[i].printedWidth, r.smallestWidth);
            r.near = r.smallestWidth == 0 ||
                     (images[i].printedWidth > 0 && r.farthest < limits.minDistance);
        }
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j) {
            if (!out[i].error.empty() || !out[j].error.empty())
                continue;
            double share = matchShare(descriptors[i], descriptors[j], limits.ratio);
            if (share < limits.similarShare)
                continue;
            out[i].similar.push_back({out[j].name, share});
            out[j].similar.push_back({out[i].name, share});
        }
    for (auto& r : out)
        std::stable_sort(r.similar.begin(), r.similar.end(),
                         [](auto& a, auto& b) { return a.share > b.share; });
    return out;
}

} // namespace engine::ar
