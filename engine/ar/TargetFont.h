#pragma once
// The typeface of the target pictures and the printable sheet: DejaVu Sans (Debian's
// fonts-dejavu-core) read from its file, so that the same text gives the same pixels
// on every machine that has the package, whatever its font configuration.

#include <cairo.h>

namespace engine::ar {

// Selects DejaVu Sans, bold or regular, on `cr`; falls back to cairo's own choice of a
// sans-serif face when the file is missing.
void selectTargetFont(cairo_t* cr, bool bold);

} // namespace engine::ar
