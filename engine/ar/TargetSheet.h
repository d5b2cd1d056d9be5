#pragma once
// The printable sheet of a set of image targets: a PDF in which every target's picture
// is drawn at its printed width (print at 100 %, "actual size"), with crop marks at its
// corners and its name, width and how far a camera finds it under it. Targets are laid out in
// order, as many to a page as fit inside the margins; one too large for the chosen paper gets a
// page of its own of the smallest larger ISO size (A3, A2...) that holds it, and a note says so.

#include <optional>
#include <string>
#include <vector>

namespace engine::ar {

struct Paper {
    std::string name; // "A4"
    double width = 0; // points (1/72 inch), portrait
    double height = 0;
};

// "a4", "a3", "letter" (any case); none for another name.
std::optional<Paper> paperNamed(const std::string& name);
inline constexpr const char* kPaperNames = "a4|a3|letter";

struct SheetTarget {
    std::string name;
    std::string file;  // PNG or JPEG
    double width = 0;  // printed width, metres
    std::string reach; // how far a camera finds it, printed under it ("" for none)
};

struct SheetResult {
    int pages = 0;
    std::vector<std::string> notes; // targets moved to larger pages
};

// Writes the sheet to `pdf` (through a temporary file, so that a failure leaves an
// earlier sheet as it was). False with `error` naming the file and what went wrong.
bool writeTargetSheet(const std::vector<SheetTarget>& targets, const Paper& paper,
                      const std::string& title, const std::string& pdf, SheetResult& result,
                      std::string& error);

// Points for a length in metres.
inline double metresToPoints(double m) {
    return m / 0.0254 * 72.0;
}

} // namespace engine::ar
