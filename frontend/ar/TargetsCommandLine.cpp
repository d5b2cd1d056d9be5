// What `roomquest targets` and its options are on the command line, and what it adds to
// `roomquest check`. The command itself runs in the vision module (TargetsCommand.cpp),
// loaded when it is used.

#include "frontend/ar/PackTargets.h"
#include "frontend/ar/RatingCache.h"
#include "frontend/ar/VisionModule.h"

#include "engine/ar/TargetRating.h"
#include "engine/ar/TargetSheet.h"
#include "engine/ar/vision/TargetModel.h"
#include "engine/content/Pack.h"
#include "engine/core/Log.h"
#include "frontend/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string_view>

namespace engine::ar {

namespace {

// One of kPaperNames, in any case (the sheet's own paperNamed is in the module).
bool knownPaper(const std::string& name) {
    // Only the copy is folded to lower case; the caller's text is left as typed. The names in the
    // list must be lower case themselves, or they could not match.
    std::string folded = name;
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte
    // above 127 in the user's text can be.
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view names = kPaperNames;
    // Walks the names between the bars without copying them. With the list "a4|a3|letter", "A3" is
    // folded to "a3"; the first pass compares "a4" (at 0, bar 2), the second "a3" (at 3, bar 5)
    // and returns true. After the last name no bar is found, so bar is the list's length, at goes
    // one past it and the loop ends.
    for (size_t at = 0; at <= names.size();) {
        size_t bar = std::min(names.find('|', at), names.size());
        if (names.substr(at, bar - at) == folded)
            return true;
        at = bar + 1;
    }
    return false;
}

// Runs in the front end and only forwards: the same arguments go to the module's own command,
// whose exit status is returned unchanged. A module that cannot be loaded gives status 1 and the
// loader's reason.
int targets(const content::CommandArgs& args) {
    std::string error;
    const VisionModule* module = visionModule(error);
    if (!module) {
        *args.err << "roomquest targets: " << error << '\n';
        return 1;
    }
    return module->targets(args);
}

// What `roomquest check` adds: the rating of every dataset target, as warnings placed
// at their manifest.
void checkTargets(World&, const std::string& folder, content::CheckFindings& found) {
    // A pack without datasets has nothing to rate; a broken one was reported already.
    auto read = readPackTargets(folder);
    if (!read)
        return;
    const std::vector<PackTarget>& targets = *read;
    // Filled in the targets' order, and the ratings come back in the images' order, so one index
    // serves both lists in the loop at the end.
    std::vector<RatedImage> images;
    for (auto& t : targets)
        images.push_back({t.target.name, t.target.file, t.target.width});
    // Measured before for these pictures: no module to load, nothing to measure.
    std::string error;
    // The limits are the default ones, as in the targets command, and they are part of what a
    // rating is found by. Different limits here would miss what that command measured and kept.
    auto rated = rateThroughCache(images, {}, nullptr, false, error);
    // The module is loaded only after the cache has missed. If loading fails, its reason replaces
    // the cache's in error and rated stays empty, so the warning below tells why the module is not
    // there.
    if (!rated)
        if (const VisionModule* module = visionModule(error))
            rated = rateThroughCache(images, {}, module, false, error);
    if (!rated) {
        // The place is left empty because this concerns the whole set, not one manifest. It is a
        // warning, so a machine without the vision module can still check a pack.
        found.warnings.push_back({"", "the printed targets are not rated: " + error});
        return;
    }
    const std::vector<TargetRating>& ratings = rated->ratings;
    for (size_t i = 0; i < targets.size(); ++i)
        if (!ratings[i].good())
            found.warnings.push_back(
                {targets[i].manifest, cat(ratings[i].name, ": ", describeRating(ratings[i]),
                                          " (roomquest targets rates and prints them)")});
}

// Registration happens while this constant is initialised, before anything asks for the command.
// The value itself is never read.
[[maybe_unused]] const bool registered = [] {
    content::registerCommand(
        {"targets", "targets PACK [-o FILE] [--paper a4|a3|letter] [--generate [--size PX]]",
         "The printed image targets of the pack's datasets (its project file's\n"
         "\"imageTargets\"). Rates every target's picture for a camera (ORB keypoints, how\n"
         "far they spread, the smallest print the recogniser finds and how far away that\n"
         "is on a 70-degree 1280 px tablet camera, pictures a matcher could take for one\n"
         "another) and writes the printable sheet: a PDF with every picture at its printed\n"
         "width, crop marks, its name and that distance. With --generate it draws every\n"
         "target's picture afresh instead.",
         targets});
    content::registerOption({.name = "--output",
                             .value = "FILE",
                             .help = "the sheet's PDF (default: the pack folder's name +\n"
                                     "\"-targets.pdf\" in the current folder; never inside the "
                                     "pack)",
                             .commands = {"targets"},
                             .check =
                                 [](const std::string& v) {
                                     return v.empty() ? std::string("give a file") : std::string();
                                 },
                             .shortName = "-o"});
    // The help shows kPaperNames and knownPaper searches the same list. The sheet uses the result
    // of paperNamed without testing it, so a name accepted here must be one that paperNamed knows
    // too.
    content::registerOption({.name = "--paper",
                             .value = kPaperNames,
                             .help = "the sheet's paper (a target too large for it gets a page\n"
                                     "of its own on the next larger ISO size)",
                             .commands = {"targets"},
                             .defaultValue = "a4",
                             .check = [](const std::string& v) {
                                 return knownPaper(v) ? std::string()
                                                      : std::string("expected a4, a3 or letter");
                             }});
    // Has no value, so it is a plain switch. Which options go together is decided in
    // targetsCommand: --size needs this switch, while --output and --paper are refused with it.
    content::registerOption({.name = "--generate",
                             .help = "draw the targets' pictures (the same name always gives the\n"
                                     "same picture) and write them over the manifests' files",
                             .commands = {"targets"}});
    content::registerOption(
        {.name = "--size",
         .value = "PX",
         .help = "with --generate: the longer side of a picture, in pixels (at least the\n"
                 "rating's working size, 480: smaller pictures rate weak)",
         .commands = {"targets"},
         .defaultValue = "640",
         .check = [](const std::string& v) {
             // The drawing code converts the text with std::stoi and catches nothing, so it relies
             // on this check for a whole number in range.
             return content::checkInteger(v, vision::kTargetWorkingSize, 4096);
         }});
    // Hooks checkTargets into the pack checks, so its findings join those of the other checks.
    content::registerPackCheck({"image targets", checkTargets});
    return true;
}();

} // namespace

} // namespace engine::ar
