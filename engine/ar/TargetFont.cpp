/*
 * Opens two font files through FreeType, wraps them as cairo faces and selects one on a drawing
 * context, asking cairo for a sans-serif face by name when the file gave none.
 */
#include "engine/ar/TargetFont.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine::ar {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Loaded once and kept for the process: cairo caches faces by their FreeType face.
cairo_font_face_t* load(const char* file) {
    // A failed initialisation is kept as null, so each later load gives null as well.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, file, 0, &face) != 0)
        return nullptr;
    cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_status(f) != CAIRO_STATUS_SUCCESS) {
        // The cairo face does not own the FreeType face, so both are released here. On success the
        // FreeType face has to stay open, as cairo goes on using it.
        cairo_font_face_destroy(f);
        FT_Done_Face(face);
        return nullptr;
    }
    return f;
}

} // namespace

void selectTargetFont(cairo_t* cr, bool bold) {
    // The first call loads both weights, whichever was asked for; a null result is kept and not
    // tried again.
    static cairo_font_face_t* regular = load(kRegular);
    static cairo_font_face_t* heavy = load(kBold);
    if (cairo_font_face_t* f = bold ? heavy : regular) {
        cairo_set_font_face(cr, f);
        return;
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

} // namespace engine::ar
