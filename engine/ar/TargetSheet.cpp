/*
 * Lays out target pictures on PDF pages at their printed size and streams the result into a file
 * that replaces the old sheet only on success. writeTargetSheet first loads and checks every
 * target, so bad input fails before the output is opened. It then walks the targets in order with
 * a cursor (x, y, rowHeight) that newPage resets, and drawTarget paints each one at the cursor.
 * All lengths are in points. The cairo surface must be finished before its status is read and the
 * file is committed.
 */
#include "engine/ar/TargetSheet.h"

#include "engine/ar/TargetFont.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/media/ImageFile.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

namespace engine::ar {

namespace {

// Points in a millimetre, about 2.835, so A4's 210 mm come to about 595.3 points.
constexpr double kMm = 72.0 / 25.4;
constexpr double kMargin = 10 * kMm; // from the paper's edge: most printers reach it
constexpr double kMarkGap = 3 * kMm; // between a picture's corner and its marks
constexpr double kMarkLength = 5 * kMm;
constexpr double kCaption = 7 * kMm; // the line under the marks
constexpr double kSpacing = 4 * kMm; // between neighbouring targets

const Paper kA4{"A4", 210 * kMm, 297 * kMm};
const Paper kA3{"A3", 297 * kMm, 420 * kMm};
const Paper kLetter{"Letter", 8.5 * 72, 11 * 72};
// Where a target too large for the chosen paper goes.
const Paper kLarger[] = {
    kA3, {"A2", 420 * kMm, 594 * kMm}, {"A1", 594 * kMm, 841 * kMm}, {"A0", 841 * kMm, 1189 * kMm}};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The picture as a cairo surface; null when unreadable.
Surface loadPicture(const std::string& file) {
    Surface none(nullptr, cairo_surface_destroy);
    media::DecodedImage bgr;
    std::string error;
    if (!media::readImageFile(file, media::PixelLayout::Bgr, bgr, error))
        return none;
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, bgr.width, bgr.height),
              cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        return none;
    // Cairo needs a flush before its pixels are written directly and a mark_dirty after, or it may
    // work from stale contents.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < bgr.height; ++y) {
        // The decoded rows are packed at three bytes a pixel, while cairo's rows are stride bytes
        // apart, so each row's start is computed separately on both sides.
        const uint8_t* in = bgr.pixels.data() + size_t(y) * size_t(bgr.width) * 3;
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        // RGB24 holds a pixel as a 32-bit number with red in bits 16 to 23: the bytes B=0x10,
        // G=0x20, R=0x30 become 0x00302010.
        for (int x = 0; x < bgr.width; ++x, in += 3)
            out[x] = (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

// Borrows both pointers: the target belongs to the caller's vector, the picture to the list of
// surfaces in writeTargetSheet, which must outlive the drawing.
struct Placed {
    const SheetTarget* target;
    cairo_surface_t* picture;
    double w, h; // the picture's printed size, points
};

// The room a target takes with its marks and caption.
double cellWidth(const Placed& p) {
    // Marks take 8 mm on each side, so a picture 100 mm square needs a cell 116 mm wide and, with
    // the caption, 123 mm high.
    return p.w + 2 * (kMarkGap + kMarkLength);
}
double cellHeight(const Placed& p) {
    return p.h + 2 * (kMarkGap + kMarkLength) + kCaption;
}

bool fits(const Placed& p, const Paper& paper) {
    // A4 leaves 190 by 277 mm inside the margins, so the largest picture is 174 by 254 mm. The
    // tiny tolerance keeps rounding from refusing an exact fit.
    return cellWidth(p) <= paper.width - 2 * kMargin + 1e-6 &&
           cellHeight(p) <= paper.height - 2 * kMargin + 1e-6;
}

// Only adds a segment to the current path; nothing shows until the caller strokes it.
void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// Draws a target with its top-left cell corner at (x, y).
void drawTarget(cairo_t* cr, const Placed& p, double x, double y) {
    double out = kMarkGap + kMarkLength;
    double left = x + out, top = y + out, right = left + p.w, bottom = top + p.h;
    int pw = cairo_image_surface_get_width(p.picture);
    cairo_save(cr);
    cairo_translate(cr, left, top);
    // One factor serves both axes because the printed height was derived from the picture's own
    // proportions.
    cairo_scale(cr, p.w / pw, p.w / pw);
    cairo_set_source_surface(cr, p.picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);

    // Crop marks: the edges' lines carried on past each corner, clear of the picture.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.4);
    for (double cx : {left, right})
        for (double cy : {top, bottom}) {
            // The signs point away from the picture, so each mark runs from 3 to 8 mm outside its
            // corner. The exact comparison is sound because cx and cy are copies of the edges.
            double sx = cx == left ? -1 : 1, sy = cy == top ? -1 : 1;
            line(cr, cx + sx * kMarkGap, cy, cx + sx * out, cy);
            line(cr, cx, cy + sy * kMarkGap, cx, cy + sy * out);
        }
    cairo_stroke(cr);

    std::string caption =
        cat(p.target->name, "  \u2014  ", std::lround(p.target->width * 1000), " mm wide");
    if (!p.target->reach.empty())
        caption += cat("  \u2014  ", p.target->reach);
    selectTargetFont(cr, false);
    cairo_set_font_size(cr, 9);
    cairo_text_extents_t e;
    cairo_text_extents(cr, caption.c_str(), &e);
    double tx = left + p.w / 2 - e.x_advance / 2;
    // Centred under the picture, but a caption wider than the cell starts at the cell's left edge
    // instead of running into the margin or the neighbour on the left.
    cairo_move_to(cr, std::max(x, tx), bottom + out + kCaption * 0.65);
    cairo_show_text(cr, caption.c_str());
}

std::string lower(std::string s) {
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::optional<Paper> paperNamed(const std::string& name) {
    for (const Paper* p : {&kA4, &kA3, &kLetter})
        if (lower(p->name) == lower(name))
            return *p;
    return std::nullopt;
}

bool writeTargetSheet(const std::vector<SheetTarget>& targets, const Paper& paper,
                      const std::string& title, const std::string& pdf, SheetResult& result,
                      std::string& error) {
    result = {};
    if (targets.empty()) {
        error = "no target to print";
        return false;
    }
    std::vector<Surface> pictures;
    std::vector<Placed> placed;
    for (auto& t : targets) {
        pictures.push_back(loadPicture(t.file));
        if (!pictures.back()) {
            error = cat(t.name, ": '", t.file, "' cannot be read as an image");
            return false;
        }
        // Written as a negation so that NaN is refused too; infinity is caught by the second test.
        if (!(t.width > 0) || !std::isfinite(t.width)) {
            error = cat(t.name, ": the printed width must be a positive number of metres");
            return false;
        }
        cairo_surface_t* s = pictures.back().get();
        double w = metresToPoints(t.width);
        // A 640 by 480 picture printed 0.2 m wide becomes about 566.9 by 425.2 points.
        double h = w * cairo_image_surface_get_height(s) / cairo_image_surface_get_width(s);
        placed.push_back({&t, s, w, h});
    }

    // cairo writes to a stream: the file is created exclusively beside the sheet and
    // renamed over it at the end (a failure leaves nothing and the earlier sheet).
    AtomicFileWrite file;
    if (!file.open(pdf, error))
        return false;
    // The surface keeps a pointer to file and may write through it until it is finished, so file
    // is declared first and thus destroyed last.
    Surface surface(cairo_pdf_surface_create_for_stream(
                        [](void* closure, const unsigned char* data, unsigned int length) {
                            return static_cast<AtomicFileWrite*>(closure)->write(data, length)
                                       ? CAIRO_STATUS_SUCCESS
                                       : CAIRO_STATUS_WRITE_ERROR;
                        },
                        &file, paper.width, paper.height),
                    cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "roomquest targets");
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                               cairo_destroy);
    cairo_t* cr = context.get();

    // Rows from the top, left to right; a row that does not fit starts a new page.
    double x = kMargin, y = kMargin, rowHeight = 0;
    bool pageUsed = false;
    // Emits the current page only if something was drawn on it, so that no blank page appears. The
    // size must be set before anything is drawn on the new page.
    auto newPage = [&](const Paper& size) {
        if (pageUsed) {
            cairo_show_page(cr);
            ++result.pages;
        }
        cairo_pdf_surface_set_size(surface.get(), size.width, size.height);
        x = kMargin;
        y = kMargin;
        rowHeight = 0;
        pageUsed = false;
    };
    for (auto& p : placed) {
        if (!fits(p, paper)) {
            const Paper* larger = nullptr;
            // The sizes are in ascending order, so the first that holds the cell is the smallest.
            // A picture 250 mm square needs 266 by 273 mm and goes from A4 to A3.
            for (auto& l : kLarger)
                if (l.width > paper.width && fits(p, l)) {
                    larger = &l;
                    break;
                }
            if (!larger) {
                error = cat(p.target->name, ": ", std::lround(p.target->width * 1000),
                            " mm wide does not fit even an A0 page");
                cairo_surface_finish(surface.get());
                return false;
            }
            newPage(*larger);
            drawTarget(cr, p, kMargin, kMargin);
            pageUsed = true;
            result.notes.push_back(cat(
                p.target->name, ": ", std::lround(p.target->width * 1000), " mm wide does not fit ",
                paper.name, " with its crop marks; it has a page of its own in ", larger->name));
            newPage(paper);
            continue;
        }
        double pageWidth = paper.width - kMargin, pageHeight = paper.height - kMargin;
        // The first target on a page skips both tests, since fits has already shown that it goes
        // on an empty one. Targets 70 mm square have cells of 86 by 93 mm, so A4 takes two to a
        // row and two rows.
        if (pageUsed && x + cellWidth(p) > pageWidth + 1e-6) {
            x = kMargin;
            y += rowHeight + kSpacing;
            rowHeight = 0;
        }
        // A target taller than its row's earlier ones can overflow here without having wrapped; it
        // alone moves to the new page.
        if (pageUsed && y + cellHeight(p) > pageHeight + 1e-6)
            newPage(paper);
        drawTarget(cr, p, x, y);
        pageUsed = true;
        x += cellWidth(p) + kSpacing;
        rowHeight = std::max(rowHeight, cellHeight(p));
    }
    if (pageUsed) {
        cairo_show_page(cr);
        ++result.pages;
    }
    // The order matters: the context lets go of the surface, finishing writes out the remaining
    // bytes, and only then does the status cover the whole document.
    context.reset();
    cairo_surface_finish(surface.get());
    cairo_status_t status = cairo_surface_status(surface.get());
    surface.reset();
    // A write error is passed over here, and commit's answer and error text become the result.
    if (status != CAIRO_STATUS_SUCCESS && status != CAIRO_STATUS_WRITE_ERROR) {
        error = cat("cannot write '", pdf, "': ", cairo_status_to_string(status));
        return false;
    }
    return file.commit(error);
}

} // namespace engine::ar
