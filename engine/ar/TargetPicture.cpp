/*
 * Draws a picture for a target name and returns it as PNG bytes in memory. A hash of the name
 * seeds one generator, which is handed through the drawing steps. The ground comes first, then
 * large and middling shapes, strokes, small shapes and the label, each painted over the last.
 * Since the steps share one random sequence, adding, removing or moving a single draw changes
 * everything drawn after it, and with it the pictures of existing names.
 */
#include "engine/ar/TargetPicture.h"

#include "engine/ar/TargetFont.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>

namespace engine::ar {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small seeded generator with a fixed sequence on every platform (the standard
// distributions are not specified bit for bit).
class Seeded {
public:
    explicit Seeded(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        // This is SplitMix64: the state moves on by a fixed odd step and the output is a mix of
        // it, so any seed works, zero included. Unsigned overflow wraps by definition.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // n must be positive: zero would divide by zero. below(5) gives 0 to 4.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(double p) { return unit() < p; }

private:
    uint64_t state_;
};

// 64-bit FNV-1a, used because std::hash may give other values with another library, which would
// change the pictures.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

struct Rgb {
    double r, g, b;
};

// h counts turns of the colour wheel and must not be negative; its whole part is dropped. Six
// times the rest gives the sector i and the place f within it: hsv(0.5, 1, 1) has i = 3, f = 0, p
// = 0 and q = 1, which gives {0, 1, 1}, cyan.
Rgb hsv(double h, double s, double v) {
    h = std::fmod(h, 1.0) * 6.0;
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// A colour of any hue, strongly saturated, dark to bright, so that neighbouring
// shapes differ in brightness and not only in hue.
Rgb anyColour(Seeded& rnd) {
    // About 18 in 100 colours are near black or near white, in equal shares.
    if (rnd.chance(0.18))
        return rnd.chance(0.5) ? Rgb{0.03, 0.03, 0.03} : Rgb{0.97, 0.97, 0.97};
    return hsv(rnd.unit(), rnd.range(0.35, 1.0), rnd.range(0.12, 1.0));
}

void irregularPolygon(cairo_t* cr, Seeded& rnd, double cx, double cy, double r) {
    int corners = 3 + rnd.below(5);
    double start = rnd.range(0, 2 * kPi);
    for (int i = 0; i < corners; ++i) {
        // Each of the 3 to 7 corners moves at most 0.3 of a step from its even place, so
        // neighbours stay at least 0.4 of a step apart and keep their order round the centre. With
        // 5 corners a step is 72 degrees and the smallest gap 28.8.
        double a = start + 2 * kPi * (i + rnd.range(-0.3, 0.3)) / corners;
        double d = r * rnd.range(0.45, 1.0);
        double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, Seeded& rnd, double cx, double cy, double r) {
    int points = 4 + rnd.below(5);
    double inner = rnd.range(0.3, 0.6), start = rnd.range(0, 2 * kPi);
    for (int i = 0; i < 2 * points; ++i) {
        // Outer and inner vertices take turns, half a point's angle apart: 4 points give 8
        // vertices, 45 degrees from one to the next.
        double a = start + kPi * i / points, d = i % 2 ? r * inner : r;
        double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Only adds an outline to the current path; painting it is the caller's part. The path should be
// empty beforehand, or what is left in it gets painted along with the new shape.
void shapePath(cairo_t* cr, Seeded& rnd, double cx, double cy, double r) {
    switch (rnd.below(5)) {
    case 0:
        irregularPolygon(cr, rnd, cx, cy, r);
        break;
    case 1:
        star(cr, rnd, cx, cy, r);
        break;
    case 2: { // a turned rectangle
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, rnd.range(0, kPi));
        double w = r * rnd.range(0.6, 2.0), h = r * rnd.range(0.3, 1.2);
        cairo_rectangle(cr, -w / 2, -h / 2, w, h);
        cairo_restore(cr);
        break;
    }
    case 3: { // an ellipse
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, rnd.range(0, kPi));
        cairo_scale(cr, 1.0, rnd.range(0.35, 1.0));
        cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
        // The path keeps its squashed form, since cairo stores points already transformed. Undoing
        // the scale before any stroke keeps the outline equally wide all round.
        cairo_restore(cr);
        break;
    }
    default: { // a ring segment
        double a = rnd.range(0, 2 * kPi), span = rnd.range(kPi / 3, 1.6 * kPi);
        double inner = r * rnd.range(0.35, 0.75);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, a, a + span);
        // Runs back along the inner radius. Cairo joins the two arcs with a straight edge and the
        // close adds the other.
        cairo_arc_negative(cr, cx, cy, inner, a + span, a);
        cairo_close_path(cr);
        break;
    }
    }
}

// One layer of `count` shapes with radii in [lo, hi] (fractions of the shorter side).
void shapes(cairo_t* cr, Seeded& rnd, int w, int h, int count, double lo, double hi) {
    double side = std::min(w, h);
    for (int i = 0; i < count; ++i) {
        double r = side * rnd.range(lo, hi);
        // Centres may lie up to 5% outside the picture, so the borders are covered like the
        // middle.
        double cx = rnd.range(-0.05, 1.05) * w, cy = rnd.range(-0.05, 1.05) * h;
        shapePath(cr, rnd, cx, cy, r);
        Rgb c = anyColour(rnd);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, rnd.range(0.75, 1.0));
        if (rnd.chance(0.55)) {
            // Keeps the path for the outline, while the plain fill below drops it. Both branches
            // end with an empty path, ready for the next shape.
            cairo_fill_preserve(cr);
            bool dark = rnd.chance(0.6);
            cairo_set_source_rgb(cr, dark ? 0.02 : 0.98, dark ? 0.02 : 0.98, dark ? 0.02 : 0.98);
            // At least one pixel, so outlines do not fade on small pictures: with a side of 64
            // even 0.008 gives only about half a pixel.
            cairo_set_line_width(cr, std::max(1.0, side * rnd.range(0.002, 0.008)));
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
}

// Scribbled strokes: straight, bent and curved, of every width.
void strokes(cairo_t* cr, Seeded& rnd, int w, int h, int count) {
    double side = std::min(w, h);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    for (int i = 0; i < count; ++i) {
        double x = rnd.unit() * w, y = rnd.unit() * h, len = side * rnd.range(0.05, 0.3);
        double a = rnd.range(0, 2 * kPi);
        cairo_move_to(cr, x, y);
        if (rnd.chance(0.5)) {
            int bends = 1 + rnd.below(3);
            for (int b = 0; b < bends; ++b) {
                // Up to three segments share the length, so more bends do not make a longer
                // stroke.
                a += rnd.range(-2.2, 2.2);
                x += len * std::cos(a) / bends;
                y += len * std::sin(a) / bends;
                cairo_line_to(cr, x, y);
            }
        } else {
            cairo_curve_to(cr, x + rnd.range(-len, len), y + rnd.range(-len, len),
                           x + rnd.range(-len, len), y + rnd.range(-len, len),
                           x + len * std::cos(a), y + len * std::sin(a));
        }
        Rgb c = anyColour(rnd);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_set_line_width(cr, std::max(1.0, side * rnd.range(0.003, 0.02)));
        cairo_stroke(cr);
    }
}

// Sets the largest font size up to `maxSize` at which `text` fits in `maxWidth`.
double fitText(cairo_t* cr, const std::string& text, double maxWidth, double maxSize) {
    cairo_set_font_size(cr, maxSize);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Width is taken to grow in step with the font size, so one measurement is enough: a text 200
    // wide at size 50 with room for 100 gets size 25. An empty text has no advance, keeps maxSize
    // and never reaches the division.
    double size = e.x_advance > maxWidth ? maxSize * maxWidth / e.x_advance : maxSize;
    cairo_set_font_size(cr, size);
    return size;
}

// Adds `text` centred on x at baseline y to the current path.
void labelPath(cairo_t* cr, const std::string& text, double cx, double baseline) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, cx - e.x_advance / 2, baseline);
    cairo_text_path(cr, text.c_str());
}

// The room and kind on a band across the top or the bottom. The band lets the collage
// show through, so that the letters sit on a different ground in every picture.
void label(cairo_t* cr, Seeded& rnd, int w, int h, const TargetLabel& text) {
    double side = std::min(w, h);
    double roomSize = side * 0.12, kindSize = text.kind.empty() ? 0 : side * 0.11;
    // The height depends on the full sizes, not the fitted ones, so a long name does not shrink
    // the band. With a side of 640 it is about 217 pixels with a kind and 129 without.
    double bandH = roomSize * 1.35 + kindSize * 1.25 + side * 0.04;
    double bandW = w * 0.9;
    double x = (w - bandW) / 2 + rnd.range(-0.03, 0.03) * w;
    double y = rnd.chance(0.5) ? h * rnd.range(0.03, 0.08) : h - bandH - h * rnd.range(0.03, 0.08);
    cairo_new_path(cr);
    double radius = side * 0.03;
    // Four quarter circles, clockwise from the top right as y points down; cairo draws the
    // straight edges between them.
    cairo_arc(cr, x + bandW - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, x + bandW - radius, y + bandH - radius, radius, 0, kPi / 2);
    cairo_arc(cr, x + radius, y + bandH - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, x + radius, y + radius, radius, kPi, 1.5 * kPi);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.62);
    cairo_fill(cr);

    selectTargetFont(cr, true);
    double cx = x + bandW / 2, textW = bandW * 0.92;
    // The size set here stays on the context and labelPath() measures with it, so each fitText()
    // must come right before its own label.
    fitText(cr, text.room, textW, roomSize);
    double baseline = y + side * 0.02 + roomSize * 1.05;
    cairo_new_path(cr);
    labelPath(cr, text.room, cx, baseline);
    if (!text.kind.empty()) {
        fitText(cr, text.kind, textW, kindSize);
        labelPath(cr, text.kind, cx, baseline + kindSize * 1.2);
    }
    // The letters are filled with a dark collage of their own: as readable as plain
    // black, but no two labels alike to a feature matcher, even with the same words.
    cairo_save(cr);
    // Uses up the letters' path as the clip, so all painting up to the restore stays inside them.
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
    // Covers the letters completely first, so none has a gap where the patches below miss it.
    cairo_paint(cr);
    for (int i = 0; i < 90; ++i) {
        double r = side * rnd.range(0.008, 0.04);
        shapePath(cr, rnd, rnd.range(x, x + bandW), rnd.range(y, y + bandH), r);
        Rgb c = hsv(rnd.unit(), rnd.range(0.4, 1.0), rnd.range(0.2, 0.5));
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    // Appends, because cairo may hand over the PNG in several pieces.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

TargetLabel targetLabel(const std::string& name) {
    auto cut = name.rfind('_');
    // Without an underscore, or with its last one at either end, the whole name is the room and
    // there is no kind.
    if (cut == std::string::npos || cut == 0 || cut + 1 == name.size())
        return {name, {}};
    TargetLabel l{name.substr(0, cut), {}};
    // "tool1" -> "TOOL 1"
    std::string kind = name.substr(cut + 1);
    for (size_t i = 0; i < kind.size(); ++i) {
        auto c = static_cast<unsigned char>(kind[i]);
        // A space goes in only where a digit follows a non-digit, so "hall_b_tool12" gives the
        // room "hall_b" and the kind "TOOL 12".
        if (i > 0 && std::isdigit(c) && !std::isdigit(static_cast<unsigned char>(kind[i - 1])))
            l.kind += ' ';
        l.kind += static_cast<char>(std::toupper(c));
    }
    return l;
}

std::string targetPicturePng(const TargetPictureRequest& request, std::string& error) {
    if (request.width < 64 || request.height < 64 || request.width > 8192 ||
        request.height > 8192) {
        error = "a target picture is 64 to 8192 pixels a side, not " +
                std::to_string(request.width) + "x" + std::to_string(request.height);
        return {};
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, request.width, request.height),
        cairo_surface_destroy);
    // cairo_create() gives an object in an error state rather than null, and drawing on it does
    // nothing, so failures can wait for the status check at the end. Declared after the surface,
    // the context is destroyed before it.
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                               cairo_destroy);
    cairo_t* cr = context.get();
    Seeded rnd(fnv1a(request.name));
    const int w = request.width, h = request.height;

    // Ground: a gradient between two unlike colours, soon covered.
    double a = rnd.range(0, 2 * kPi);
    // The gradient line runs through the centre at angle a: at 0 it goes from the left edge to the
    // right.
    cairo_pattern_t* ground =
        cairo_pattern_create_linear(w / 2.0 - w * std::cos(a) / 2, h / 2.0 - h * std::sin(a) / 2,
                                    w / 2.0 + w * std::cos(a) / 2, h / 2.0 + h * std::sin(a) / 2);
    Rgb c0 = anyColour(rnd), c1 = anyColour(rnd);
    cairo_pattern_add_color_stop_rgb(ground, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(ground, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, ground);
    cairo_paint(cr);
    cairo_pattern_destroy(ground);

    // Large to small, so that the small ones break up the large ones' flat insides.
    double area = static_cast<double>(w) * h / (640.0 * 640.0);
    // Counts follow the area, which keeps the density even: 1280x640 has area 2 and gets 72 large
    // shapes. Fractions are cut off, so 64x64, with area 0.01, gets no large shapes or strokes, 1
    // middling shape and 4 small ones.
    shapes(cr, rnd, w, h, static_cast<int>(36 * area), 0.12, 0.4);
    shapes(cr, rnd, w, h, static_cast<int>(150 * area), 0.035, 0.11);
    strokes(cr, rnd, w, h, static_cast<int>(70 * area));
    shapes(cr, rnd, w, h, static_cast<int>(420 * area), 0.008, 0.032);
    // Drawn last, so no shape covers the letters.
    label(cr, rnd, w, h, targetLabel(request.name));

    cairo_surface_flush(surface.get());
    std::string png;
    // A cairo context keeps its first error, so this one check stands for all the drawing above.
    cairo_status_t status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png);
    // Catches drawing and writing errors alike; bytes already written are dropped, so a caller
    // gets a whole PNG or an empty string.
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(status);
        return {};
    }
    return png;
}

} // namespace engine::ar
