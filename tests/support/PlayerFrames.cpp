/*
 * Draws synthetic camera frames of printed pictures in a cluttered room and gives the true corners
 * of each print with them. A frame is built in layers: the room, then each shot's print warped
 * into place with an optional cover, then blur, darkness and JPEG loss over the whole. The same
 * projection serves to choose a shot that stays in view, to warp the print and to report its
 * corners, so the three agree. Random draws come from a seeded generator in a fixed order, so
 * adding or moving one changes all that follows it.
 */
#include "tests/support/PlayerFrames.h"

#include "engine/ar/TargetPicture.h"
#include "engine/core/Random.h"
#include "tests/support/SourceDir.h"

#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <fstream>

namespace test {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A tablet's camera: 70 degrees across the frame's width.
double focal(int width) {
    // Half the width over the tangent of half the angle, in pixels: a frame 640 wide gives about
    // 457.
    return width / (2 * std::tan(35 * kPi / 180));
}

FrameImage toFrame(const cv::Mat& m) {
    FrameImage f{m.cols, m.rows, m.channels(), {}};
    // The copy below reads one unbroken block, so a matrix with gaps between its rows is cloned
    // into a packed one first.
    cv::Mat c = m.isContinuous() ? m : m.clone();
    f.pixels.assign(c.data, c.data + c.total() * c.elemSize());
    return f;
}

const char* kWords[] = {"Sortie",   "EXIT",  "Salle",     "Réunion", "Planning",
                        "lundi",    "08:30", "Attention", "Danger",  "Merci",
                        "Café",     "Accès", "Badge",     "Étage 3", "Consignes",
                        "Incendie", "Open",  "Space",     "Wi-Fi",   "Menu du jour"};

// A room: a light gradient, furniture-like blocks, posters of printed text, decoys.
// Each draw is a statement of its own: the order in which a compiler evaluates call
// arguments differs, and with it the picture.
cv::Mat room(int w, int h, const Look& look, const std::vector<cv::Mat>& decoys,
             engine::Random& rng) {
    auto u = [&rng] { return rng.range(0.0, 1.0); };
    auto colour = [&u](double base) {
        cv::Vec3d c;
        for (int i = 0; i < 3; ++i)
            c[i] = base + 80 * u();
        return c;
    };
    cv::Mat m(h, w, CV_8UC3);
    const cv::Vec3d a = colour(120);
    const cv::Vec3d b = colour(60);
    for (int y = 0; y < h; ++y) {
        double t = double(y) / h;
        cv::Vec3b c(uchar(a[0] * (1 - t) + b[0] * t), uchar(a[1] * (1 - t) + b[1] * t),
                    uchar(a[2] * (1 - t) + b[2] * t));
        m.row(y).setTo(c);
    }
    // Integer division keeps text and strokes in proportion to the frame: 1 below 1280 pixels of
    // width, 2 from 1280, 3 from 1920.
    int scale = std::max(1, w / 640);
    for (int i = 0; i < 8; ++i) {
        const int px = int(u() * w);
        const int py = int(u() * h);
        const int sw = int((0.05 + 0.3 * u()) * w);
        const int sh = int((0.05 + 0.3 * u()) * h);
        cv::Scalar fill;
        for (int i = 0; i < 3; ++i)
            fill[i] = 40 + 180 * u();
        cv::rectangle(m, cv::Rect(px, py, sw, sh), fill, -1);
    }
    if (look.text)
        for (int poster = 0; poster < 3; ++poster) {
            const int rx = int(u() * w * 0.7);
            const int ry = int(u() * h * 0.7);
            const int rw = int(w * (0.15 + 0.15 * u()));
            const int rh = int(h * (0.2 + 0.2 * u()));
            cv::Rect r(rx, ry, rw, rh);
            r &= cv::Rect(0, 0, w, h);
            cv::rectangle(m, r, cv::Scalar(235, 235, 235), -1);
            // y is a text baseline in frame coordinates, while putText draws into the poster's own
            // view, hence y - r.y. That view also cuts off lines wider than the poster.
            for (int y = r.y + 14 * scale; y < r.y + r.height - 4;
                 y += int((10 + 14 * u()) * scale)) {
                std::string line;
                for (int k = 0; k < 3; ++k)
                    line += std::string(kWords[rng.below(std::size(kWords))]) + " ";
                const double size = (0.3 + 0.4 * u()) * scale;
                cv::putText(m(r), line, {4, y - r.y}, cv::FONT_HERSHEY_SIMPLEX, size,
                            cv::Scalar(20, 20, 20), scale, cv::LINE_AA);
            }
        }
    // Without decoy pictures the loop is skipped, so below() is not asked to pick from zero.
    for (int d = 0; d < look.decoys && !decoys.empty(); ++d) {
        const cv::Mat& pic = decoys[rng.below(decoys.size())];
        double side = (0.15 + 0.2 * u()) * std::min(w, h);
        cv::Mat small;
        cv::resize(pic, small, cv::Size(int(side), int(side * pic.rows / pic.cols)), 0, 0,
                   cv::INTER_AREA);
        const int x = int(u() * std::max(1, w - small.cols));
        const int y = int(u() * std::max(1, h - small.rows));
        // A tall decoy can be higher than the frame. Its y is then 0 and the rectangle is cut to
        // the frame, so only the part that fits is copied.
        cv::Rect r = cv::Rect(x, y, small.cols, small.rows) & cv::Rect(0, 0, w, h);
        small(cv::Rect(0, 0, r.width, r.height)).copyTo(m(r));
    }
    return m;
}

} // namespace

PlayerFrames::PlayerFrames(std::vector<cv::Mat> prints, std::vector<cv::Mat> decoys)
    : prints_(std::move(prints)), decoys_(std::move(decoys)) {}

// Projects the print's corners through a pinhole camera, in the order top left, top right, bottom
// right, bottom left of the picture itself. make() lists its source corners in the same order, and
// s.target must be a valid index into the prints.
Quad PlayerFrames::corners(int width, int height, const Shot& s) const {
    const cv::Mat& pic = prints_[size_t(s.target)];
    double aspect = double(pic.cols) / pic.rows;
    double tilt = s.tilt * kPi / 180, axis = s.axis * kPi / 180, turn = s.turn * kPi / 180;
    // Its flat size, so that the tilted print covers side x side pixels near enough.
    double grow = 1 / std::sqrt(std::max(0.2, std::cos(tilt)));
    // Leaning shrinks the seen area by cos(tilt), so both sides grow by its inverse root: at 60
    // degrees by 1.41, which doubles the flat area and halves it again in view. The floor of 0.2
    // caps the growth at about 2.24. With aspect 4, side 100 and no tilt, the print is 200 x 50.
    double pw = s.side * std::sqrt(aspect) * grow, ph = s.side / std::sqrt(aspect) * grow;
    double f = focal(width);
    // Turn in the plane, then lean about an axis in the plane (Rodrigues).
    cv::Matx33d rz(std::cos(turn), -std::sin(turn), 0, std::sin(turn), std::cos(turn), 0, 0, 0, 1);
    // k is a unit vector in the print's plane, and kx is the matrix that takes the cross product
    // with it.
    cv::Vec3d k(std::cos(axis), std::sin(axis), 0);
    cv::Matx33d kx(0, -k[2], k[1], k[2], 0, -k[0], -k[1], k[0], 0);
    cv::Matx33d rt = cv::Matx33d::eye() + std::sin(tilt) * kx + (1 - std::cos(tilt)) * kx * kx;
    // The turn applies first, so the lean axis is fixed to the frame and does not turn with the
    // print.
    cv::Matx33d r = rt * rz;
    Quad q;
    const double uv[4][2] = {{0, 0}, {pw, 0}, {pw, ph}, {0, ph}};
    for (int i = 0; i < 4; ++i) {
        cv::Vec3d p = r * cv::Vec3d(uv[i][0] - pw / 2, uv[i][1] - ph / 2, 0);
        // The print's centre lies at depth f, where one unit projects to one pixel, so an untilted
        // print keeps its size. The centre itself lands on (cx * width, cy * height).
        double z = f + p[2];
        q[size_t(i)] = {float(f * p[0] / z + s.cx * width), float(f * p[1] / z + s.cy * height)};
    }
    return q;
}

Shot PlayerFrames::randomShot(uint32_t seed, int width, int height, int target, double side,
                              double minTilt, double maxTilt) const {
    engine::Random rng(seed);
    auto u = [&rng] { return rng.range(0.0, 1.0); };
    Shot s{.target = target, .side = side};
    s.tilt = minTilt + (maxTilt - minTilt) * u();
    s.axis = 360 * u();
    s.turn = -30 + 60 * u();
    // Measured before a place is chosen: cx and cy only shift the corners, so the extents hold
    // wherever the print goes. The ranges below count on the shot starting at the middle of the
    // frame.
    Quad q = corners(width, height, s);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto& p : q) {
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
    }
    // Anywhere the whole print stays in view (in the middle when it hardly fits).
    double left = 0.5 * width - x0 + 2, right = width - (x1 - 0.5 * width) - 2;
    // The lowest and highest centre that leave 2 pixels of margin. In a frame 480 high, a print
    // spanning 190 to 290 may have its centre from 52 to 428.
    double top = 0.5 * height - y0 + 2, bottom = height - (y1 - 0.5 * height) - 2;
    // The place is stored as a fraction of the frame. When the range is empty no number is drawn,
    // so cy then takes the draw that cx would have had.
    s.cx = (right > left ? left + (right - left) * u() : width / 2.0) / width;
    s.cy = (bottom > top ? top + (bottom - top) * u() : height / 2.0) / height;
    return s;
}

// Shots are painted in the order given, so a later print or its cover can hide an earlier one.
// Each shot still reports its full corners, covered or not.
SyntheticFrame PlayerFrames::make(int width, int height, const std::vector<Shot>& shots,
                                  const Look& look, uint32_t seed) const {
    engine::Random rng(seed);
    cv::Mat frame = room(width, height, look, decoys_, rng);
    SyntheticFrame out;
    for (const Shot& s : shots) {
        const cv::Mat& pic = prints_[size_t(s.target)];
        Quad q = corners(width, height, s);
        cv::Point2f from[4] = {
            {0, 0}, {float(pic.cols), 0}, {float(pic.cols), float(pic.rows)}, {0, float(pic.rows)}};
        cv::Point2f to[4];
        for (int i = 0; i < 4; ++i)
            to[i] = {q[size_t(i)][0], q[size_t(i)][1]};
        // h maps picture pixels to frame pixels. The transparent border leaves the room untouched
        // around the print, which is warped straight into the frame.
        cv::Mat h = cv::getPerspectiveTransform(from, to);
        // Drawn from a picture near its size in the frame, as a lens sees a print.
        cv::warpPerspective(pic, frame, h, frame.size(), cv::INTER_AREA, cv::BORDER_TRANSPARENT);
        if (s.covered > 0) {
            // The cover is laid out in picture coordinates and moved through h, so it leans with
            // the print. It runs from the left edge to the covered share, 5% beyond the other
            // three sides: 0.3 of a picture 400 wide covers x from -20 to 120.
            cv::Point2f hand[4] = {{-0.05f * pic.cols, -0.05f * pic.rows},
                                   {float(s.covered * pic.cols), -0.05f * pic.rows},
                                   {float(s.covered * pic.cols), 1.05f * pic.rows},
                                   {-0.05f * pic.cols, 1.05f * pic.rows}};
            std::vector<cv::Point2f> moved;
            cv::perspectiveTransform(std::vector<cv::Point2f>(hand, hand + 4), moved, h);
            std::vector<cv::Point> poly(moved.begin(), moved.end());
            cv::fillConvexPoly(frame, poly, cv::Scalar(120, 150, 200), cv::LINE_AA);
        }
        out.targets.push_back(s.target);
        out.corners.push_back(q);
    }
    if (look.motionBlur >= 1) {
        // The kernel's size is made odd so that it has a middle pixel and the blur does not shift
        // the corners: 4.2 gives 5, and 6 gives 7.
        int n = int(std::ceil(look.motionBlur)) | 1;
        cv::Mat k = cv::Mat::zeros(n, n, CV_32F);
        double a = look.blurAngle * kPi / 180;
        // Four samples per kernel pixel walk the blur line from end to end, and each adds to the
        // cell it rounds to. For length 6 at angle 0, x runs from 0 to 6 about the middle 3.
        for (int i = 0; i < n * 4; ++i) {
            double t = double(i) / (n * 4 - 1) - 0.5;
            int x = int(std::lround(n / 2 + t * look.motionBlur * std::cos(a)));
            int y = int(std::lround(n / 2 + t * look.motionBlur * std::sin(a)));
            k.at<float>(std::clamp(y, 0, n - 1), std::clamp(x, 0, n - 1)) += 1;
        }
        // The weights now sum to 1, which keeps the frame's brightness.
        k /= cv::sum(k)[0];
        cv::filter2D(frame, frame, -1, k);
    }
    if (look.dim) {
        // Signed 16-bit values let the noise go below zero; the last conversion clips to 0..255.
        // Before noise, white 255 becomes 55 and black becomes 4.
        cv::Mat noise(frame.size(), CV_16SC3);
        cv::randn(noise, 0, 6);
        cv::Mat f16;
        frame.convertTo(f16, CV_16SC3, 0.2, 4);
        f16 += noise;
        f16.convertTo(frame, CV_8UC3);
    }
    // Compression comes last, so it also acts on the blur and noise. The size stays the same and
    // the reported corners still fit.
    if (look.jpeg > 0) {
        std::vector<uchar> bytes;
        cv::imencode(".jpg", frame, bytes, {cv::IMWRITE_JPEG_QUALITY, look.jpeg});
        frame = cv::imdecode(bytes, cv::IMREAD_COLOR);
    }
    out.image = toFrame(frame);
    return out;
}

// Pictures and names are added in the manifest's order, so the same index serves both lists. Names
// are appended to whatever the caller's list already holds.
std::vector<cv::Mat> demoTargetPictures(std::vector<std::string>* names) {
    std::string folder = sourceDir() + "/content/demo/StreamingAssets/ImageTargets/";
    std::ifstream in(folder + "1908-TALWICK.json");
    auto manifest = nlohmann::json::parse(in);
    std::vector<cv::Mat> out;
    for (auto& t : manifest["targets"]) {
        out.push_back(cv::imread(folder + t["image"].get<std::string>(), cv::IMREAD_COLOR));
        if (names)
            names->push_back(t["name"]);
    }
    return out;
}

std::vector<cv::Mat> decoyPictures(int count) {
    static const char* rooms[] = {"kitchen", "attic", "cellar", "garage", "library", "porch"};
    static const char* kinds[] = {"start", "tool1", "tool4", "game", "exit", "key"};
    std::vector<cv::Mat> out;
    for (int i = 0; i < count; ++i) {
        std::string error;
        // The three parts count like digits, so each i has its own name: 4 gives library_start0
        // and 40 gives library_start1.
        std::string png = engine::ar::targetPicturePng(
            {std::string(rooms[i % 6]) + "_" + kinds[(i / 6) % 6] + std::to_string(i / 36), 480,
             480},
            error);
        std::vector<uchar> bytes(png.begin(), png.end());
        // A picture that could not be made is left out, so the result may be shorter than count.
        if (!bytes.empty())
            out.push_back(cv::imdecode(bytes, cv::IMREAD_COLOR));
    }
    return out;
}

} // namespace test
