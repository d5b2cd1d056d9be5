// `roomquest targets PACK`: the pack's printed image targets. It rates every target's
// picture for a camera (TargetRating.h) and writes the printable sheet (TargetSheet.h);
// with --generate it draws every picture afresh instead (TargetPicture.h). `roomquest
// check` runs the same rating and reports what it finds as warnings.

#include "frontend/ar/TargetsCommand.h"

#include "frontend/ar/PackTargets.h"
#include "frontend/ar/RatingCache.h"
#include "frontend/ar/VisionModule.h"

#include "engine/ar/ArRuntime.h"
#include "engine/ar/TargetPicture.h"
#include "engine/ar/TargetRating.h"
#include "engine/ar/TargetSheet.h"
#include "engine/ar/vision/TargetModel.h"
#include "engine/content/JsonText.h"
#include "engine/content/Pack.h"
#include "engine/content/PackFiles.h"
#include "engine/content/Suggest.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine::ar {

namespace {

using content::CommandArgs;
using content::PackFiles;

// Makes the folder that is to hold `file` (a new dataset's picture folder) with the
// folders above it. The file's path is resolved inside the pack already.
bool makeFolderOf(const fs::path& file, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = cat("cannot make the folder '", file.parent_path().string(), "': ", ec.message());
        return false;
    }
    return true;
}

// What --generate needs of a manifest: each target's name and picture file. Read
// without the images, which may not exist yet; every picture must stay in the pack.
struct PictureJob {
    std::string name;
    std::string where; // "StreamingAssets/ImageTargets/x.json: /targets/3"
    fs::path file;
};

bool pictureJobs(const PackFiles& files, const std::string& manifest, std::vector<PictureJob>& out,
                 std::string& error) {
    std::string text;
    if (!files.read(manifest, text, error)) {
        error = manifest + ": " + error;
        return false;
    }
    content::JsonTextError bad;
    json doc = content::parseJsonText(text, bad).value_or(json());
    if (!doc.is_object() || !doc.contains("targets") || !doc["targets"].is_array()) {
        error = manifest + ": /targets: expected an array of image targets";
        return false;
    }
    const std::string folder = fs::path(manifest).parent_path().generic_string();
    const json& targets = doc["targets"];
    for (size_t i = 0; i < targets.size(); ++i) {
        const json& t = targets[i];
        std::string at = cat(manifest, ": /targets/", i);
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string() ||
            t["name"].get<std::string>().empty()) {
            error = at + "/name: expected the target's name";
            return false;
        }
        if (!t.contains("image") || !t["image"].is_string() ||
            t["image"].get<std::string>().empty()) {
            error = at + "/image: expected the image file, relative to the manifest";
            return false;
        }
        std::string image = t["image"].get<std::string>();
        std::string why;
        const std::string relative = folder.empty() ? image : folder + "/" + image;
        auto file = files.resolve(relative, why, false);
        // The picture is replaced, never written through a link; what is not a file
        // (a FIFO, a folder) is the user's to mend and is never opened.
        std::error_code ec;
        if (file) {
            if (fs::is_symlink(files.root() / relative, ec))
                why = "is a symbolic link; a drawn picture replaces only a regular file";
            else if (regularFileAt(*file, why) == FileRead::NotRegular)
                why += "; it is left as it is";
            else
                why.clear();
        }
        if (!file || !why.empty()) {
            error = cat(at, "/image: '", image, "': ", why);
            return false;
        }
        std::string ext = file->extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext != ".png") {
            error = cat(at, "/image: '", image, "': pictures are drawn as PNG files (.png)");
            return false;
        }
        out.push_back({t["name"].get<std::string>(), at, *file});
    }
    return true;
}

// The size to draw: an existing picture keeps its proportions, its longer side
// becoming `side` pixels; a new one is square.
TargetPictureRequest pictureSize(const PictureJob& job, int side) {
    TargetPictureRequest request{job.name, side, side};
    // Read as the pack reader reads (a FIFO put there since is refused, not waited on),
    // then given to cairo from memory.
    std::string bytes, ignored;
    if (readRegularFile(job.file, bytes, ignored) != FileRead::Ok)
        return request;
    std::string_view rest = bytes;
    cairo_surface_t* old = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* from = static_cast<std::string_view*>(closure);
            if (from->size() < length)
                return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, from->data(), length);
            from->remove_prefix(length);
            return CAIRO_STATUS_SUCCESS;
        },
        &rest);
    if (cairo_surface_status(old) == CAIRO_STATUS_SUCCESS) {
        double w = cairo_image_surface_get_width(old), h = cairo_image_surface_get_height(old);
        if (w > 0 && h > 0 && w != h) {
            double k = side / std::max(w, h);
            request.width = std::max(64, static_cast<int>(std::lround(w * k)));
            request.height = std::max(64, static_cast<int>(std::lround(h * k)));
        }
    }
    cairo_surface_destroy(old);
    return request;
}

int generate(const CommandArgs& args, const PackFiles& files,
             const std::vector<std::string>& manifests) {
    int side = std::stoi(args.option("--size").value_or("640"));
    std::vector<PictureJob> jobs;
    for (auto& m : manifests) {
        std::string error;
        if (!pictureJobs(files, m, jobs, error)) {
            *args.err << args.positional.front() << "/" << error << '\n';
            return 1;
        }
    }
    int failed = 0;
    for (auto& job : jobs) {
        std::string error;
        TargetPictureRequest request = pictureSize(job, side);
        std::string png = targetPicturePng(request, error);
        if (png.empty() || !makeFolderOf(job.file, error) ||
            !writeFileAtomically(job.file, png, error)) {
            *args.err << job.where << ": " << job.name << ": " << error << '\n';
            ++failed;
            continue;
        }
        *args.out << job.file.string() << ": " << request.width << "x" << request.height << '\n';
    }
    *args.out << jobs.size() - failed << " of " << jobs.size() << " target pictures drawn\n";
    return failed ? 1 : 0;
}

// Every target measured afresh; what is measured is kept for check (RatingCache.h).
std::vector<TargetRating> rate(const std::vector<PackTarget>& targets) {
    std::vector<RatedImage> images;
    for (auto& t : targets)
        images.push_back({t.target.name, t.target.file, t.target.width});
    std::string error;
    return rateThroughCache(images, {}, rq_vision_module(), true, error)->ratings;
}

// The pack's folder name, for the sheet's default file and title.
std::string packName(const PackFiles& files) {
    std::string name = files.root().filename().string();
    return name.empty() ? "pack" : name;
}

// `file` would land inside the pack (where it would become pack content).
bool insidePack(const PackFiles& files, const fs::path& file) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec)
        return false;
    auto [r, f] = std::mismatch(files.root().begin(), files.root().end(), full.begin(), full.end());
    return r == files.root().end();
}

int sheet(const CommandArgs& args, const PackFiles& files,
          const std::vector<std::string>& manifests) {
    const std::string& folder = args.positional.front();
    std::string output = args.option("--output").value_or(packName(files) + "-targets.pdf");
    if (insidePack(files, output)) {
        *args.err << "roomquest targets: --output '" << output << "' lies inside the pack '"
                  << folder << "'; the sheet is written outside it\n";
        return 2;
    }
    // The sheet replaces a file, never what a link leads to, a FIFO or a device.
    std::error_code ec;
    auto type = fs::symlink_status(output, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular) {
        *args.err << "roomquest targets: --output '" << output << "' is " << fileTypeName(type)
                  << "; the sheet is written only to a new or a regular file\n";
        return 2;
    }
    auto paper = paperNamed(args.option("--paper").value_or("a4"));
    std::vector<PackTarget> targets;
    std::string error;
    if (!loadPackTargets(files, manifests, targets, error)) {
        *args.err << folder << "/" << error << '\n';
        return 1;
    }

    auto ratings = rate(targets);
    int unreadable = 0, flagged = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const TargetRating& r = ratings[i];
        std::ostream& to = r.error.empty() ? *args.out : *args.err;
        to << targets[i].manifest << ": " << r.name << ": " << describeRating(r) << '\n';
        unreadable += r.error.empty() ? 0 : 1;
        flagged += r.good() ? 0 : 1;
    }
    if (unreadable) {
        *args.err << "roomquest targets: " << unreadable
                  << (unreadable == 1 ? " picture" : " pictures")
                  << " cannot be read; no sheet written\n";
        return 1;
    }

    std::vector<SheetTarget> printed;
    for (size_t i = 0; i < targets.size(); ++i) {
        printed.push_back(targets[i].target);
        printed.back().reach = reach(ratings[i]);
    }
    SheetResult result;
    if (!writeTargetSheet(printed, *paper, packName(files) + ": printed targets", output, result,
                          error)) {
        *args.err << "roomquest targets: " << error << '\n';
        return 1;
    }
    for (auto& note : result.notes)
        *args.out << "note: " << note << '\n';
    *args.out << output << ": " << printed.size() << " targets on " << result.pages
              << (result.pages == 1 ? " page" : " pages") << " (" << paper->name
              << "; print at 100 %, actual size)";
    if (flagged)
        *args.out << "; " << flagged << (flagged == 1 ? " target is" : " targets are")
                  << " weak, found only near or similar to another (above)";
    *args.out << '\n';
    return 0;
}

} // namespace

int targetsCommand(const CommandArgs& args) {
    if (args.positional.size() != 1) {
        *args.err << "roomquest targets: "
                  << (args.positional.empty() ? "give the pack's folder" : "give one pack's folder")
                  << " (roomquest targets --help)\n";
        return 2;
    }
    const std::string& folder = args.positional.front();
    PackFiles files(folder);
    if (!files.valid()) {
        *args.err << "roomquest targets: '" << folder << "' is not a readable folder\n";
        return 1;
    }
    std::vector<std::string> manifests;
    std::string error;
    if (!packManifests(files, manifests, error)) {
        *args.err << folder << "/" << error << '\n';
        return 1;
    }
    if (args.has("--generate")) {
        if (args.has("--output") || args.has("--paper")) {
            *args.err << "roomquest targets: --generate draws the pictures and writes no sheet;"
                         " give --output and --paper without it\n";
            return 2;
        }
        return generate(args, files, manifests);
    }
    if (args.has("--size")) {
        *args.err << "roomquest targets: --size is the size of the pictures --generate draws\n";
        return 2;
    }
    return sheet(args, files, manifests);
}

} // namespace engine::ar
