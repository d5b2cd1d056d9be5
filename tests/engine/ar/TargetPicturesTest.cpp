// The printed targets' pictures: drawn the same every time, rated for a camera, and
// laid out on the printable sheet at their printed width.

#include "engine/ar/ArRuntime.h"
#include "engine/ar/TargetPicture.h"
#include "engine/ar/TargetRating.h"
#include "engine/ar/vision/SizeProbe.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "tests/engine/content/PackFolder.h"
#include "tests/support/SourceDir.h"

#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/stat.h>

using namespace engine;
using namespace engine::ar;
namespace fs = std::filesystem;

namespace {

// A failure is reported with the generator's own message. The default size is also what the
// command draws for a missing picture, so its files can be compared byte for byte with this
// result.
std::string picture(const std::string& name, int w = 640, int h = 640) {
    std::string error;
    std::string png = targetPicturePng({name, w, h}, error);
    EXPECT_FALSE(png.empty()) << error;
    return png;
}

// Cairo hands over a PNG in several pieces, so the bytes are appended and not assigned.
cairo_status_t append(void* out, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A PNG drawn by `draw` on a cairo surface of w x h.
std::string drawn(int w, int h, const std::function<void(cairo_t*)>& draw) {
    // A new surface starts as zeros, which in this format is black. A draw function that does
    // nothing therefore gives a plain black picture.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    draw(cr);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(s, append, &png);
    cairo_surface_destroy(s);
    return png;
}

// Paints PNG bytes at the top-left corner.
void paintPng(cairo_t* cr, const std::string& png) {
    std::istringstream in(png);
    // Cairo asks for the next n bytes again and again, and the stream keeps the position between
    // calls. A short read fails the stream and is passed on as a read error.
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* c, unsigned char* data, unsigned int n) {
            return static_cast<std::istream*>(c)->read(reinterpret_cast<char*>(data), n)
                       ? CAIRO_STATUS_SUCCESS
                       : CAIRO_STATUS_READ_ERROR;
        },
        &in);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    // The context holds its own reference to its source surface, so this one can be released here.
    cairo_surface_destroy(s);
}

// A PNG's size from its header.
std::pair<int, int> pngSize(const std::string& png) {
    // Big-endian, as PNG stores numbers. The bytes pass through uint8_t because a plain char may
    // be signed: 640 is 00 00 02 80, and 0x80 taken as negative would spoil the sum 512 + 128.
    auto be32 = [&](size_t at) {
        return (int(uint8_t(png[at])) << 24) | (int(uint8_t(png[at + 1])) << 16) |
               (int(uint8_t(png[at + 2])) << 8) | int(uint8_t(png[at + 3]));
    };
    // The signature takes 8 bytes and the header chunk's length and type 4 each, so the width is
    // at 16 and the height at 20. With fewer than 24 bytes there is no size to read, and the
    // result is 0 x 0.
    return png.size() < 24 ? std::pair(0, 0) : std::pair(be32(16), be32(20));
}

// A file that cannot be opened gives an empty string and no error. Tests that compare two readings
// must make sure that the first was not empty.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Result {
    int code;
    std::string out, err;
};

// Runs the command inside the test process, so it shares the current folder with the test, and
// returns its exit code with both output streams.
Result roomquest(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = content::runCommandLine(args, out, err);
    return {code, out.str(), err.str()};
}

// What a command prints on stdout.
std::string shell(const std::string& command) {
    // Stays empty when the command is not installed, since just its stdout is read. The sheet test
    // uses that to find out whether it can go on.
    std::string text;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, p))
            text.append(buffer, n);
        ::pclose(p);
    }
    return text;
}

TEST(TargetPicture, TheSameNameGivesTheSameBytesAndTheSizeAsked) {
    std::string a = picture("restRoom_start");
    EXPECT_EQ(a, picture("restRoom_start"));
    // The name feeds the drawing, so another name must give another picture.
    EXPECT_NE(a, picture("restRoom_game"));
    EXPECT_EQ(pngSize(a), std::pair(640, 640));
    EXPECT_EQ(pngSize(picture("wide", 800, 400)), std::pair(800, 400));
    std::string error;
    // A size that is too small is refused: no bytes come back, and the message names the size.
    EXPECT_TRUE(targetPicturePng({"tiny", 16, 16}, error).empty());
    EXPECT_NE(error.find("16x16"), std::string::npos) << error;
}

TEST(TargetPicture, TheLabelIsTheRoomOverTheKind) {
    // The split is at the last underscore, so "a_b_game" keeps "a_b" as its room. When one side
    // would be empty, as in "_start" and "lobby_", the whole name is the room. The kind is put in
    // capitals, and a space goes between a word and its number: "tool1" becomes "TOOL 1", while
    // "12b" starts with its number and becomes "12B".
    struct Case {
        const char* name;
        const char* room;
        const char* kind;
    } cases[] = {
        {"restRoom_start", "restRoom", "START"},
        {"Datacenter_tool1", "Datacenter", "TOOL 1"},
        {"a_b_game", "a_b", "GAME"},
        {"poster", "poster", ""},
        {"_start", "_start", ""},
        {"lobby_", "lobby_", ""},
        {"hall_12b", "hall", "12B"},
    };
    for (auto& c : cases) {
        TargetLabel l = targetLabel(c.name);
        EXPECT_EQ(l.room, c.room) << c.name;
        EXPECT_EQ(l.kind, c.kind) << c.name;
    }
}

TEST(TargetRating, RatesPicturesForACameraAndFindsLookAlikes) {
    test::PackFolder dir;
    std::string rich = picture("lab_rich");
    std::string other = picture("lab_other");
    // The same collage with its lower right corner painted over: a matcher still takes
    // it for the original.
    std::string touched = drawn(640, 640, [&](cairo_t* cr) {
        paintPng(cr, rich);
        cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
        // Covers 160 x 160 of 640 x 640 pixels, one sixteenth of the picture, so most of its
        // features are left to match.
        cairo_rectangle(cr, 480, 480, 160, 160);
        cairo_fill(cr);
    });
    // One grey without an edge: nothing for a feature detector to hold on to, hence the 0
    // keypoints expected below.
    std::string flat = drawn(640, 640, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_paint(cr);
    });
    // A smooth gradient adds no corners, so the black box supplies nearly the only detail. The
    // picture is not empty, yet must be rated weak.
    std::string nearlyFlat = drawn(640, 640, [](cairo_t* cr) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 640, 640);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.3, 0.8);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.8, 0.3);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, 200, 260, 240, 120);
        cairo_fill(cr);
    });
    // Plenty of detail, all of it in one corner.
    std::string cornered = drawn(640, 640, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // The collage fills 260 x 260 pixels, about 17% of the picture. It has enough keypoints,
        // but they are not spread out.
        paintPng(cr, picture("lab_corner", 260, 260));
    });
    dir.write("rich.png", rich);
    // The very same bytes under another name, the strongest look-alike there can be.
    dir.write("copy.png", rich);
    dir.write("touched.png", touched);
    dir.write("other.png", other);
    dir.write("flat.png", flat);
    dir.write("nearlyFlat.png", nearlyFlat);
    dir.write("cornered.png", cornered);
    // Starts with a true PNG signature, so a test of the first bytes would let it through; it
    // fails when decoded.
    dir.write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really an image");
    std::vector<RatedImage> images;
    // The order is the order of the ratings, and the checks below rely on it: 0 is rich, 4 flat
    // and 6 cornered. No file was written for "missing".
    for (const char* n : {"rich", "copy", "touched", "other", "flat", "nearlyFlat", "cornered",
                          "broken", "missing"})
        images.push_back({n, dir.path() + "/" + n + ".png"});
    auto ratings = rateTargets(images);
    ASSERT_EQ(ratings.size(), images.size());

    // One row for one image, in the same order. An image that cannot be read is an error and is
    // not called weak or similar as well.
    struct Expect {
        const char* name;
        bool weak;
        std::vector<std::string> similar;
        bool error;
    } expect[] = {
        {"rich", false, {"copy", "touched"}, false},
        {"copy", false, {"rich", "touched"}, false},
        {"touched", false, {"rich", "copy"}, false},
        {"other", false, {}, false},
        {"flat", true, {}, false},
        {"nearlyFlat", true, {}, false},
        {"cornered", true, {}, false},
        {"broken", false, {}, true},
        {"missing", false, {}, true},
    };
    for (size_t i = 0; i < ratings.size(); ++i) {
        const TargetRating& r = ratings[i];
        const Expect& e = expect[i];
        ASSERT_EQ(r.name, e.name);
        EXPECT_EQ(r.weak, e.weak) << e.name << ": " << describeRating(r);
        std::vector<std::string> similar;
        for (auto& s : r.similar)
            similar.push_back(s.name);
        // Both lists are sorted, so this comparison does not depend on the order in which the
        // look-alikes are reported.
        std::sort(similar.begin(), similar.end());
        auto wanted = e.similar;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(similar, wanted) << e.name << ": " << describeRating(r);
        EXPECT_EQ(!r.error.empty(), e.error) << e.name << ": " << r.error;
        if (e.error) {
            // The error must name the file it is about, not merely say that something failed.
            EXPECT_NE(r.error.find(std::string(e.name) + ".png' cannot be read"), std::string::npos)
                << r.error;
        }
    }
    EXPECT_EQ(ratings[4].keypoints, 0);
    EXPECT_GT(ratings[6].keypoints, 2 * vision::kWeakTargetFeatures) << "weak for its spread alone";
    // The first look-alike of "rich" must share more than nine tenths, as the identical copy does.
    EXPECT_GT(ratings[0].similar[0].share, 0.9) << "an exact copy matches almost all through";
    auto lines = ratingWarnings(ratings);
    // Nine images less one: three that look alike, three weak ones and two that cannot be read.
    EXPECT_EQ(lines.size(), 8u); // all but "other"
    EXPECT_NE(lines[0].find("rich: "), std::string::npos);
    EXPECT_NE(lines[0].find("similar to copy"), std::string::npos) << lines[0];
}

TEST(TargetRating, EveryDemoTargetIsGoodAndLikeNoOther) {
    World world;
    DataSet& d = *runtime(world).createDataSet();
    ASSERT_TRUE(
        d.load(test::sourceDir() + "/content/demo/StreamingAssets/ImageTargets/1908-TALWICK",
               StorageType::Absolute))
        << d.error();
    std::vector<RatedImage> images;
    for (auto* tr : d.trackables()) {
        // The printed width in metres goes along, because the distance in the rating is worked out
        // from it.
        images.push_back({tr->name, tr->image, tr->width});
        // The shorter side counts, so a wide but low picture cannot pass on its width alone.
        EXPECT_GE(std::min(tr->pixelWidth, tr->pixelHeight), 512) << tr->name;
    }
    ASSERT_EQ(images.size(), 20u);
    auto ratings = rateTargets(images);
    auto lines = ratingWarnings(ratings);
    // The message is evaluated only when the check fails, and then the list has a first line to
    // show.
    EXPECT_TRUE(lines.empty()) << lines.front();
    // Found small, so far away: a 150 mm print beyond a metre and a half.
    for (auto& r : ratings) {
        EXPECT_GT(r.smallestWidth, 0) << r.name;
        EXPECT_LE(r.smallestWidth, 100) << r.name;
        // By the formula in the next test a 150 mm print is found from 0.15 * 640 / tan 35° / px
        // metres. A metre and a half thus means about 91 pixels or fewer, a little stricter than
        // the limit of 100 above.
        EXPECT_GE(r.farthest, 1.5) << r.name;
        EXPECT_NE(describeRating(r).find(" m away (70\u00b0 camera, 1280 px)"), std::string::npos)
            << describeRating(r);
    }
    world.shutdown();
}

// The distance follows from the smallest width found and the printed width; a print
// too small to be found from a metre is a warning.
TEST(TargetRating, APrintFoundOnlyNearIsAWarning) {
    test::PackFolder dir;
    dir.write("big.png", picture("lab_big", 512, 512));
    dir.write("stamp.png", picture("hall_stamp", 512, 512));
    // Pictures of the same pixel size, printed 300 mm and 30 mm wide. The distance grows with the
    // printed width, so the second is found from about a tenth as far.
    auto ratings = rateTargets(
        {{"big", dir.path() + "/big.png", 0.3}, {"stamp", dir.path() + "/stamp.png", 0.03}});
    ASSERT_EQ(ratings.size(), 2u);
    // The distance is divided by this width, so the test stops here if it is 0.
    ASSERT_GT(ratings[0].smallestWidth, 0);
    EXPECT_NEAR(ratings[0].farthest, vision::distanceForWidth(0.3, ratings[0].smallestWidth), 1e-9);
    // Half of the 1280 pixel image and half of the 70° view make the 640 and the 35°. A 210 mm
    // print that fills 80 pixels is then about 2.4 m away.
    EXPECT_NEAR(vision::distanceForWidth(0.21, 80), 0.21 * 640 / std::tan(35 * M_PI / 180) / 80,
                1e-9);
    EXPECT_FALSE(ratings[0].near);
    // At 30 mm a metre would need the picture to be found at 27 pixels or fewer.
    EXPECT_TRUE(ratings[1].near);
    auto lines = ratingWarnings(ratings);
    ASSERT_FALSE(lines.empty());
    // The stamp was given last, so its warning is the last line, whether or not the big print has
    // one.
    EXPECT_NE(lines.back().find("stamp: "), std::string::npos);
    EXPECT_NE(lines.back().find("found only near"), std::string::npos) << lines.back();
}

// A pack with one dataset, "ImageTargets/set.json", for the command's tests.
class TargetsCommand : public ::testing::Test {
protected:
    // Two folders, because the sheet may not be written inside the pack: output goes to elsewhere.
    test::PackFolder pack;
    test::PackFolder elsewhere;

    // Takes the inside of the targets array as JSON text. Calling it again replaces the manifest
    // and leaves the pictures in place, so a test can change its targets halfway.
    void writePack(const std::string& targets) {
        pack.write("project.json",
                   R"({"name": "t", "scenes": [{"name": "A", "buildIndex": 0, "files": "scene"}],
                       "streamingAssets": ".", "imageTargets": "ImageTargets/*.json"})");
        pack.write("scene/a.json", R"({"objects": []})");
        pack.write("ImageTargets/set.json", R"({"name": "set", "targets": [)" + targets + "]}");
    }
    std::string sheet() const { return elsewhere.path() + "/sheet.pdf"; }
};

TEST_F(TargetsCommand, TheSheetHoldsEveryTargetAtItsPrintedWidth) {
    pack.write("ImageTargets/set/a_square.png", picture("a_square"));
    // A photo: JPEG pictures are rated and printed too.
    std::string png = picture("b_wide", 640, 320);
    // The generated PNG is decoded and encoded again as JPEG, which gives a photo of the same 640
    // x 320 pixels without a file kept in the source tree.
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", cv::imdecode(std::vector<uchar>(png.begin(), png.end()), cv::IMREAD_COLOR),
                 jpeg);
    pack.write("ImageTargets/set/b_wide.jpg", std::string(jpeg.begin(), jpeg.end()));
    pack.write("ImageTargets/set/c_large.png", picture("c_large"));
    writePack(R"({"name": "a_square", "image": "set/a_square.png", "width": 0.15},
                 {"name": "b_wide", "image": "set/b_wide.jpg", "width": 0.08},
                 {"name": "c_large", "image": "set/c_large.png", "width": 0.25})");
    auto r = roomquest({"targets", pack.path(), "-o", sheet()});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("a_square: 500 keypoints"), std::string::npos) << r.out;
    // A4 is 210 mm wide, so a print of 250 mm gets a larger sheet and a message in the output.
    EXPECT_NE(r.out.find("c_large: 250 mm wide does not fit A4"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3 targets on 2 pages"), std::string::npos) << r.out;

    // The first two share an A4 page; the large one has an A3 page.
    std::string info = shell("pdfinfo -f 1 -l 9 " + sheet());
    // The checks above have run by now; just the look inside the PDF depends on the outside tool.
    if (info.empty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // PDF sizes are in points, 72 to the inch: 210 mm / 25.4 * 72 is 595.276.
    EXPECT_NE(info.find("Page    1 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  841.89 x 1190.55 pts (A3)"), std::string::npos) << info;

    // Each picture's printed width from its pixels and the resolution it is drawn at.
    std::istringstream list(shell("pdfimages -list " + sheet()));
    std::string line;
    std::vector<std::pair<int, double>> printed; // page, millimetres
    // The groups are page, width and height in pixels, then the horizontal and vertical
    // resolution. Heading lines do not match and are skipped.
    std::regex row(
        R"(^\s*(\d+)\s+\d+\s+image\s+(\d+)\s+(\d+)\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+\d+\s+\d+\s+(\d+)\s+(\d+))");
    for (std::smatch m; std::getline(list, line);)
        if (std::regex_search(line, m, row))
            printed.push_back({std::stoi(m[1]), std::stod(m[2]) / std::stod(m[4]) * 25.4});
    // The loop below reads three entries by index, so any other count has to stop the test here.
    ASSERT_EQ(printed.size(), 3u) << shell("pdfimages -list " + sheet());
    double expected[] = {150, 80, 250};
    int pages[] = {1, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(printed[i].first, pages[i]);
        // Pixels divided by resolution give inches, times 25.4 millimetres. The tool lists whole
        // pixels per inch: 640 pixels on 150 mm are 108.4, listed as 108, which gives 150.5 mm.
        // One percent leaves room for that rounding.
        EXPECT_NEAR(printed[i].second, expected[i], expected[i] * 0.01) << "target " << i;
    }
}

TEST_F(TargetsCommand, ABrokenPictureWritesNoSheetAndKeepsTheLastOne) {
    pack.write("ImageTargets/set/a.png", picture("a"));
    writePack(R"({"name": "a", "image": "set/a.png", "width": 0.1})");
    ASSERT_EQ(roomquest({"targets", pack.path(), "--output", sheet()}).code, 0);
    std::string first = readFile(sheet());
    // Without this check two missing sheets would compare as equal at the end.
    ASSERT_FALSE(first.empty());

    // Cut short after its header: the dataset takes it, no decoder does.
    pack.write("ImageTargets/set/a.png", picture("a").substr(0, 200));
    auto r = roomquest({"targets", pack.path(), "--output", sheet()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("a: '"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("set/a.png' cannot be read as an image"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no sheet written"), std::string::npos) << r.err;
    // The second run failed, so the sheet of the first must be there byte for byte, neither
    // removed nor half overwritten.
    EXPECT_EQ(readFile(sheet()), first);
}

TEST_F(TargetsCommand, TheSheetIsNeverWrittenInsideThePack) {
    pack.write("ImageTargets/set/a.png", picture("a"));
    writePack(R"({"name": "a", "image": "set/a.png", "width": 0.1})");
    // Three ways into the pack: a new file, a file that exists and would be lost, and a path with
    // ".." that leaves the scene folder but still ends in the pack.
    for (std::string inside : {pack.path() + "/sheet.pdf", pack.path() + "/ImageTargets/set.json",
                               pack.path() + "/scene/../x.pdf"}) {
        std::string before = readFile(pack.path() + "/ImageTargets/set.json");
        auto r = roomquest({"targets", pack.path(), "--output", inside});
        // A refused output path gives 2, while pictures that fail give 1.
        EXPECT_EQ(r.code, 2) << inside;
        EXPECT_NE(r.err.find("inside the pack"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(pack.path() + "/sheet.pdf"));
        EXPECT_EQ(readFile(pack.path() + "/ImageTargets/set.json"), before);
    }
    // The default, the pack folder's name + "-targets.pdf", is in the current folder:
    // refused in the pack, written elsewhere.
    const fs::path was = fs::current_path();
    const std::string name = fs::path(pack.path()).filename().string() + "-targets.pdf";
    // The current folder belongs to the whole process. The two runs are followed by a plain EXPECT
    // or none at all, so no early return can skip the line that restores it.
    fs::current_path(pack.path());
    EXPECT_EQ(roomquest({"targets", pack.path()}).code, 2);
    fs::current_path(elsewhere.path());
    auto r = roomquest({"targets", pack.path()});
    // Restored before the checks, so the tests that follow start from the folder they expect.
    fs::current_path(was);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(pack.path() + "/" + name));
    EXPECT_TRUE(fs::exists(elsewhere.path() + "/" + name)) << r.out;
}

TEST_F(TargetsCommand, GenerateDrawsEveryPictureTheSameEachTime) {
    // One picture is missing, one is a placeholder of other proportions.
    pack.write("ImageTargets/set/old.png", drawn(200, 100, [](cairo_t*) {}));
    writePack(R"({"name": "hall_start", "image": "set/new.png", "width": 0.2},
                 {"name": "hall_tool1", "image": "set/old.png", "width": 0.1})");
    auto r = roomquest({"targets", pack.path(), "--generate"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("2 of 2 target pictures drawn"), std::string::npos) << r.out;
    std::string fresh = readFile(pack.path() + "/ImageTargets/set/new.png");
    std::string kept = readFile(pack.path() + "/ImageTargets/set/old.png");
    // With no old picture to go by, the new one is square at the default size.
    EXPECT_EQ(pngSize(fresh), std::pair(640, 640));
    // The placeholder was 200 x 100. Its proportions are kept and its longer side becomes 640, so
    // the other one is 320.
    EXPECT_EQ(pngSize(kept), std::pair(640, 320));
    // The file is called new.png but holds the picture of "hall_start": the target's name decides
    // the drawing, not the file name.
    EXPECT_EQ(fresh, picture("hall_start"));

    ASSERT_EQ(roomquest({"targets", pack.path(), "--generate"}).code, 0);
    EXPECT_EQ(readFile(pack.path() + "/ImageTargets/set/new.png"), fresh);
    // By now this file is 640 x 320 instead of 200 x 100. The proportions are the same, so a
    // second run gives the same bytes.
    EXPECT_EQ(readFile(pack.path() + "/ImageTargets/set/old.png"), kept);
    // The pictures just drawn rate well and pass the check without warnings.
    auto check = roomquest({"check", pack.path()});
    EXPECT_EQ(check.code, 0) << check.err;
    // Warnings are looked for in both streams, so the test does not depend on which one carries
    // them.
    EXPECT_EQ(check.out.find("warning"), std::string::npos) << check.out;
    EXPECT_EQ(check.err.find("warning"), std::string::npos) << check.err;
}

TEST_F(TargetsCommand, GenerateMakesThePictureFoldersOfANewDataset) {
    // Neither "set" nor "set/more" exists yet, so the second picture needs two levels of folders.
    writePack(R"({"name": "a_start", "image": "set/a.png", "width": 0.2},
                 {"name": "b_start", "image": "set/more/b.png", "width": 0.2})");
    auto r = roomquest({"targets", pack.path(), "--generate"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(pack.path() + "/ImageTargets/set/a.png"), picture("a_start"));
    EXPECT_EQ(readFile(pack.path() + "/ImageTargets/set/more/b.png"), picture("b_start"));

    // A file where a folder must go: that picture fails with the folder named, the
    // others are drawn.
    pack.write("ImageTargets/other", "not a folder");
    // The second target needs a folder called "other", where a plain file now stands.
    writePack(R"({"name": "a_start", "image": "set/a.png", "width": 0.2},
                 {"name": "c_start", "image": "other/c.png", "width": 0.2})");
    r = roomquest({"targets", pack.path(), "--generate"});
    // One picture failed, so the exit code is 1 although the other was drawn.
    EXPECT_EQ(r.code, 1);
    // Targets are counted from 0 in these messages: /targets/1 is the second one.
    EXPECT_NE(r.err.find("/targets/1: c_start: cannot make the folder '"), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("1 of 2 target pictures drawn"), std::string::npos) << r.out;
}

TEST_F(TargetsCommand, GenerateWritesNothingOutsideThePack) {
    // The first ".." leads from ImageTargets to the pack, the second to its parent. The first
    // target is a good one, to show what happens to it when another is refused.
    writePack(R"({"name": "a_start", "image": "set/a.png", "width": 0.2},
                 {"name": "b_start", "image": "../../outside.png", "width": 0.2})");
    auto r = roomquest({"targets", pack.path(), "--generate"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("ImageTargets/set.json: /targets/1/image: '../../outside.png': path "
                         "'ImageTargets/../../outside.png' leaves the pack"),
              std::string::npos)
        << r.err;
    // The paths are checked before the drawing starts, so the bad second target keeps the first
    // from being written too.
    EXPECT_FALSE(fs::exists(pack.path() + "/ImageTargets/set/a.png")) << "nothing half done";
    EXPECT_FALSE(fs::exists(fs::path(pack.path()).parent_path() / "outside.png"));
}

// Names planted where the command writes: a link or a FIFO at "<file>.part" is never
// written through, a picture that is a link or a FIFO is refused (and never opened), and
// the sheet replaces only a regular file.
TEST_F(TargetsCommand, PlantedLinksAndFifosAreNeitherWrittenThroughNorWaitedOn) {
    const std::string victim = elsewhere.path() + "/victim.txt";
    elsewhere.write("victim.txt", "the user's");
    writePack(R"({"name": "a_start", "image": "set/a.png", "width": 0.2},
                 {"name": "b_start", "image": "set/b.png", "width": 0.2},
                 {"name": "c_start", "image": "set/c.png", "width": 0.2})");
    const std::string project = readFile(pack.path() + "/project.json");
    fs::create_directories(pack.path() + "/ImageTargets/set");
    fs::create_symlink(victim, pack.path() + "/ImageTargets/set/a.png.part");
    // A relative link is followed from its own folder: two levels up from ImageTargets/set is the
    // pack, so this one leads to project.json.
    fs::create_symlink("../../project.json", pack.path() + "/ImageTargets/set/b.png.part");
    // Opening a FIFO to write waits for a reader, and there is none. A command that opened it
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((pack.path() + "/ImageTargets/set/c.png.part").c_str(), 0600), 0);
    auto r = roomquest({"targets", pack.path(), "--generate", "--size", "480"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(victim), "the user's");
    EXPECT_EQ(readFile(pack.path() + "/project.json"), project);
    // The planted link is left in place, not removed or replaced, and the picture has still been
    // written.
    EXPECT_TRUE(fs::is_symlink(pack.path() + "/ImageTargets/set/a.png.part"));
    // The size given on the command line is part of the drawing, so the comparison asks for 480 as
    // well.
    EXPECT_EQ(readFile(pack.path() + "/ImageTargets/set/a.png"), picture("a_start", 480, 480));

    // A picture that is a FIFO or a link: refused before anything is drawn.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> plant;
        const char* error;
    } cases[] = {
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "is a FIFO, not a regular file; it is left as it is"},
        {"a link", [](const std::string& at) { fs::create_symlink("a.png", at); },
         "is a symbolic link; a drawn picture replaces only a regular file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = pack.path() + "/ImageTargets/set/d.png";
        // Clears away what the previous case planted, since neither mkfifo nor create_symlink
        // replaces an existing name.
        fs::remove(at);
        // The planted link leads to a.png, a regular file that exists, so the refusal is about the
        // link itself and not about a broken one.
        c.plant(at);
        writePack(R"({"name": "a_start", "image": "set/a.png", "width": 0.2},
                     {"name": "d_start", "image": "set/d.png", "width": 0.2})");
        std::string before = readFile(pack.path() + "/ImageTargets/set/a.png");
        r = roomquest({"targets", pack.path(), "--generate"});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(cat("/targets/1/image: 'set/d.png': ", c.error)), std::string::npos)
            << r.err;
        // a.png is still the 480 pixel picture from above, and this run would have drawn it at
        // 640. Unchanged bytes therefore prove that nothing was drawn.
        EXPECT_EQ(readFile(pack.path() + "/ImageTargets/set/a.png"), before);
    }
    fs::remove(pack.path() + "/ImageTargets/set/d.png");

    // The sheet: a planted "<sheet>.part" link into the pack is left alone; an output
    // that is a FIFO is refused.
    writePack(R"({"name": "a_start", "image": "set/a.png", "width": 0.1})");
    const std::string packProject = readFile(pack.path() + "/project.json");
    // The link leads from outside into the pack, so writing through it would overwrite
    // project.json although the sheet's own path is allowed.
    fs::create_symlink(pack.path() + "/project.json", sheet() + ".part");
    r = roomquest({"targets", pack.path(), "-o", sheet()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(pack.path() + "/project.json"), packProject);
    // Every PDF file begins with these five characters, so a real sheet was written despite the
    // planted name.
    EXPECT_EQ(readFile(sheet()).substr(0, 5), "%PDF-");
    const std::string fifo = elsewhere.path() + "/fifo.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    r = roomquest({"targets", pack.path(), "-o", fifo});
    // The same code as for a path inside the pack: the output was refused before any sheet was
    // made.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("is a FIFO; the sheet is written only to a new or a regular file"),
              std::string::npos)
        << r.err;
}

TEST_F(TargetsCommand, CheckWarnsOfAWeakTargetAndStillPasses) {
    pack.write("ImageTargets/set/good.png", picture("good"));
    // All white, so no keypoint can be found; the warning below gives 0 keypoints and 0% covered.
    pack.write("ImageTargets/set/blank.png", drawn(640, 640, [](cairo_t* cr) {
                   cairo_set_source_rgb(cr, 1, 1, 1);
                   cairo_paint(cr);
               }));
    writePack(R"({"name": "good", "image": "set/good.png", "width": 0.1},
                 {"name": "blank", "image": "set/blank.png", "width": 0.1})");
    auto r = roomquest({"check", pack.path()});
    // A weak target is a warning and not an error, so the exit code stays 0.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("/ImageTargets/set.json: warning: blank: 0 keypoints, 0% covered, weak"),
              std::string::npos)
        << r.err;
    // The good picture must not be mentioned at all, which ties the single warning counted below
    // to the blank one.
    EXPECT_EQ(r.err.find("good:"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("no errors, 1 warning\n"), std::string::npos) << r.out;
}

} // namespace
