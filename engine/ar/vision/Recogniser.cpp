#include "engine/ar/vision/Recogniser.h"

#include "engine/ar/vision/DescriptorIndex.h"

#include <opencv2/core/matx.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ar::vision {

struct Recogniser::Impl {
    RecogniserSettings settings;
    std::vector<const TargetModel*> models;
    cv::Mat descriptors; // every target's rows, one after the other
    std::vector<int> rowTarget;
    std::vector<int> rowPoint;
    cv::Ptr<cv::ORB> orb;
    cv::Ptr<cv::ORB> regionOrb; // for the second look
    DescriptorIndex index;

    bool verify(int target, const std::vector<Point>& from, const std::vector<Point>& to,
                const cv::Mat& grey, Detection& d) const;
    bool secondLook(int target, const std::vector<Point>& from, const std::vector<Point>& to,
                    const cv::Mat& grey, Detection& d) const;
};

Recogniser::Recogniser(RecogniserSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    // Five pyramid levels in the frame, from its own resolution: the targets' own
    // pyramids and small descriptions cover prints seen smaller than their working size.
    impl_->orb = cv::ORB::create(settings.frameFeatures, 1.2f, 5, 19, 0, 2, cv::ORB::HARRIS_SCORE,
                                 31, settings.cornerThreshold);
    impl_->regionOrb = cv::ORB::create(400, 1.2f, 3, 15, 0, 2, cv::ORB::HARRIS_SCORE, 31,
                                       settings.cornerThreshold);
}

namespace {

// The strongest keypoints, at most `budget`, spread over a grid of `cell`-pixel cells:
// each cell keeps its strongest few first, so that a small print in a busy room keeps
// its share of features.
void spreadOverGrid(std::vector<cv::KeyPoint>& keys, cv::Size size, size_t budget, int cell) {
    if (keys.size() <= budget)
        return;
    int cols = (size.width + cell - 1) / cell, rows = (size.height + cell - 1) / cell;
    std::vector<int> count(size_t(cols) * size_t(rows), 0);
    std::stable_sort(keys.begin(), keys.end(), [](const cv::KeyPoint& a, const cv::KeyPoint& b) {
        return a.response > b.response;
    });
    size_t cells = 0;
    for (auto& k : keys) {
        int c = std::clamp(int(k.pt.x) / cell, 0, cols - 1) +
                cols * std::clamp(int(k.pt.y) / cell, 0, rows - 1);
        cells += count[size_t(c)]++ == 0;
    }
    int quota = int((budget + cells - 1) / cells);
    std::fill(count.begin(), count.end(), 0);
    std::vector<cv::KeyPoint> kept, rest;
    kept.reserve(budget);
    for (auto& k : keys) {
        int c = std::clamp(int(k.pt.x) / cell, 0, cols - 1) +
                cols * std::clamp(int(k.pt.y) / cell, 0, rows - 1);
        (count[size_t(c)]++ < quota ? kept : rest).push_back(k);
    }
    for (size_t i = 0; kept.size() < budget && i < rest.size(); ++i)
        kept.push_back(rest[i]);
    if (kept.size() > budget)
        kept.resize(budget);
    keys = std::move(kept);
}

} // namespace

// A target found from its pairs (working image -> frame): a homography fits at least
// `minInliers` of them and takes its corners to a plausible print.
bool Recogniser::Impl::verify(int target, const std::vector<Point>& from,
                              const std::vector<Point>& to, const cv::Mat& grey,
                              Detection& d) const {
    const TargetModel& model = *models[target];
    std::vector<unsigned char> inliers;
    if (!fitHomography(from, to, settings.tolerance, d.homography, inliers))
        return false;
    d.modelPoints.clear();
    d.framePoints.clear();
    for (size_t i = 0; i < from.size(); ++i)
        if (inliers[i]) {
            d.modelPoints.push_back(from[i]);
            d.framePoints.push_back(to[i]);
        }
    if (d.modelPoints.size() < size_t(settings.minInliers))
        return false;
    d.corners = cornersOf(d.homography, float(model.width), float(model.height));
    if (!plausibleQuad(d.corners, grey.cols, grey.rows))
        return false;
    d.target = target;
    return true;
}

namespace {

// Of a 4 x 4 grid over the target's working image, the cells that hold a point.
int spreadCells(const std::vector<Point>& points, const TargetModel& model) {
    bool cell[16] = {};
    for (const Point& p : points)
        cell[std::clamp(int(p[0] * 4 / float(model.width)), 0, 3) +
             4 * std::clamp(int(p[1] * 4 / float(model.height)), 0, 3)] = true;
    return int(std::count(cell, cell + 16, true));
}

} // namespace

// The region of a few clustered matches seen again: the frame warped through their
// rough homography into the target's own shape at about the size the print has in the
// frame, its features matched to the target's points near where the rough homography
// puts them, and the target verified from those pairs as from the first ones. Twice,
// the second time through the better homography of the first.
bool Recogniser::Impl::secondLook(int target, const std::vector<Point>& from,
                                  const std::vector<Point>& to, const cv::Mat& grey,
                                  Detection& d) const {
    const TargetModel& model = *models[target];
    std::vector<unsigned char> inliers;
    Homography rough;
    if (!fitHomography(from, to, settings.tolerance * 1.5, rough, inliers))
        return false;
    // Only a guess (any four pairs fit one): what the region shows decides.
    int agreeing = int(std::count(inliers.begin(), inliers.end(), 1));
    if (agreeing < 4 || !plausibleQuad(cornersOf(rough, float(model.width), float(model.height)),
                                       grey.cols, grey.rows))
        return false;
    constexpr int kMargin = 16;
    std::vector<Point> modelPoints, framePoints;
    std::vector<uint32_t> near;
    for (int pass = 0; pass < 2; ++pass) {
        Quad corners = cornersOf(rough, float(model.width), float(model.height));
        // The print's size in the frame, as a scale of the working image.
        double scale =
            std::sqrt(std::abs(quadArea(corners)) / (double(model.width) * model.height));
        scale = std::clamp(scale, 140.0 / std::max(model.width, model.height), 1.0);
        cv::Matx33d toFrame(rough[0], rough[1], rough[2], rough[3], rough[4], rough[5], rough[6],
                            rough[7], rough[8]);
        cv::Matx33d fromRegion(1 / scale, 0, -kMargin / scale, 0, 1 / scale, -kMargin / scale, 0, 0,
                               1);
        cv::Matx33d regionToFrame = toFrame * fromRegion;
        cv::Size size(int(model.width * scale) + 2 * kMargin,
                      int(model.height * scale) + 2 * kMargin);
        cv::Mat region;
        cv::warpPerspective(grey, region, cv::Mat(regionToFrame), size,
                            cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
        std::vector<cv::KeyPoint> keys;
        cv::Mat desc;
        regionOrb->detectAndCompute(region, cv::noArray(), keys, desc);
        double radius = settings.guideRadius / scale;
        modelPoints.clear();
        framePoints.clear();
        for (int k = 0; k < int(keys.size()); ++k) {
            float mx = float((keys[size_t(k)].pt.x - kMargin) / scale);
            float my = float((keys[size_t(k)].pt.y - kMargin) / scale);
            near.clear();
            for (size_t p = 0; p < model.size(); ++p) {
                float dx = model.points[p][0] - mx, dy = model.points[p][1] - my;
                if (dx * dx + dy * dy <= radius * radius)
                    near.push_back(uint32_t(p));
            }
            auto [at, distance] =
                DescriptorIndex::nearestOf(desc.ptr(k), model.descriptors.data(), near);
            if (at < 0 || distance > settings.maxDistance)
                continue;
            cv::Vec3d f = regionToFrame * cv::Vec3d(keys[size_t(k)].pt.x, keys[size_t(k)].pt.y, 1);
            if (std::abs(f[2]) < 1e-12)
                continue;
            modelPoints.push_back(model.points[near[size_t(at)]]);
            framePoints.push_back({float(f[0] / f[2]), float(f[1] / f[2])});
        }
        if (verify(target, modelPoints, framePoints, grey, d) &&
            d.modelPoints.size() >= size_t(settings.secondLookInliers) &&
            spreadCells(d.modelPoints, model) >= settings.secondLookCells)
            return true;
        // Not enough yet: once more through the homography of what fits now.
        if (pass == 0 &&
            fitHomography(modelPoints, framePoints, settings.tolerance, rough, inliers) &&
            std::count(inliers.begin(), inliers.end(), 1) > agreeing &&
            plausibleQuad(cornersOf(rough, float(model.width), float(model.height)), grey.cols,
                          grey.rows))
            continue;
        break;
    }
    return false;
}

Recogniser::~Recogniser() = default;

const std::vector<const TargetModel*>& Recogniser::targets() const {
    return impl_->models;
}

void Recogniser::setTargets(std::vector<const TargetModel*> models) {
    Impl& m = *impl_;
    m.models = std::move(models);
    m.rowTarget.clear();
    m.rowPoint.clear();
    size_t rows = 0;
    for (auto* t : m.models)
        rows += t->size();
    m.descriptors.create(int(rows), kDescriptorBytes, CV_8U);
    size_t row = 0;
    for (size_t i = 0; i < m.models.size(); ++i) {
        const TargetModel& t = *m.models[i];
        if (t.size())
            std::memcpy(m.descriptors.ptr(int(row)), t.descriptors.data(),
                        t.size() * kDescriptorBytes);
        for (size_t p = 0; p < t.size(); ++p) {
            m.rowTarget.push_back(int(i));
            m.rowPoint.push_back(int(p));
        }
        row += t.size();
    }
    m.index.build(m.descriptors.ptr(), rows);
}

std::vector<Detection> Recogniser::detect(const cv::Mat& grey, const std::vector<char>& skip,
                                          const std::vector<Quad>& exclude) {
    Impl& m = *impl_;
    std::vector<Detection> found;
    if (!m.index.size() || grey.empty())
        return found;
    cv::Mat mask;
    if (!exclude.empty()) {
        mask = cv::Mat(grey.size(), CV_8U, cv::Scalar(255));
        for (const Quad& q : exclude) {
            cv::Point pts[4];
            for (int i = 0; i < 4; ++i)
                pts[i] = cv::Point(cvRound(q[i][0]), cvRound(q[i][1]));
            cv::fillConvexPoly(mask, pts, 4, cv::Scalar(0));
        }
    }
    std::vector<cv::KeyPoint> keys;
    cv::Mat desc;
    // The budget grows with the frame's area: the same density of features whatever the
    // camera's resolution.
    double area = double(grey.cols) * grey.rows / (640.0 * 480.0);
    size_t budget = size_t(m.settings.frameFeatures * std::clamp(area, 0.25, 4.0));
    m.orb->setMaxFeatures(int(budget * 3));
    m.orb->detect(grey, keys, mask);
    spreadOverGrid(keys, grey.size(), budget, m.settings.gridCell);
    m.orb->compute(grey, keys, desc);
    if (keys.size() < size_t(m.settings.minInliers))
        return found;
    // Matches grouped by target. The ratio test compares the nearest row with the
    // nearest of another target, so that a point repeated in one target's pyramid
    // does not rule itself out.
    std::vector<std::vector<std::pair<int, int>>> byTarget(m.models.size()); // (frame key, row)
    for (int k = 0; k < desc.rows; ++k) {
        auto n = m.index.nearest(desc.ptr(k), &m.rowTarget);
        if (n.best < 0 || n.bestDistance > m.settings.maxDistance)
            continue;
        if (n.second >= 0 && n.bestDistance > m.settings.ratio * n.secondDistance)
            continue;
        int t = m.rowTarget[n.best];
        if (size_t(t) < skip.size() && skip[t])
            continue;
        byTarget[t].emplace_back(k, n.best);
    }

    std::vector<int> order;
    for (size_t t = 0; t < byTarget.size(); ++t)
        if (byTarget[t].size() >= size_t(m.settings.minInliers))
            order.push_back(int(t));
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return byTarget[a].size() > byTarget[b].size(); });

    std::vector<Point> from, to;
    std::vector<char> tried(m.models.size(), 0);
    auto pairsOf = [&](int t) {
        const TargetModel& model = *m.models[t];
        from.clear();
        to.clear();
        for (auto [key, row] : byTarget[t]) {
            from.push_back(model.points[m.rowPoint[row]]);
            to.push_back({keys[key].pt.x, keys[key].pt.y});
        }
    };
    for (int t : order) {
        pairsOf(t);
        Detection d;
        if (m.verify(t, from, to, grey, d))
            found.push_back(std::move(d));
        else
            tried[t] = 1;
    }
    // The second look, at the targets with most matches that were not found.
    std::vector<int> close;
    for (size_t t = 0; t < byTarget.size(); ++t)
        if (byTarget[t].size() >= size_t(m.settings.clusterMatches) &&
            (byTarget[t].size() < size_t(m.settings.minInliers) || tried[t]))
            close.push_back(int(t));
    std::stable_sort(close.begin(), close.end(),
                     [&](int a, int b) { return byTarget[a].size() > byTarget[b].size(); });
    if (close.size() > size_t(m.settings.secondLooks))
        close.resize(size_t(m.settings.secondLooks));
    for (int t : close) {
        pairsOf(t);
        Detection d;
        if (m.secondLook(t, from, to, grey, d))
            found.push_back(std::move(d));
    }
    return found;
}

} // namespace engine::ar::vision
