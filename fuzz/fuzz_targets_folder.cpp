// `roomquest targets` in a folder with things planted where it reads and writes. The
// input is not a file but a plan: how many targets, where each picture lies, and what
// is planted at the picture's name, at its "<name>.part", at the sheet's name and at the
// sheet's "<name>.part" (a link out of the pack, a link to the pack's project file, a
// FIFO, a folder, a file, a link to nothing). The command draws the pictures, then
// writes the sheet. After it, nothing outside the pack but the sheet may be new or
// changed, nothing may have been written through a link, every planted link, FIFO and
// folder is still what it was, and no temporary is left. A FIFO opened for reading
// would hang: libFuzzer's timeout reports it.

#include "engine/ar/TargetPicture.h"
#include "frontend/CommandLine.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The plan's bytes, read one at a time; zeros once they run out.
struct Plan {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    unsigned next(unsigned choices) { return at < size ? data[at++] % choices : 0; }
};

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// What stands at a path: its type and, for a link its target, for a file its content.
struct Entry {
    fs::file_type type;
    std::string what;
    bool operator==(const Entry&) const = default;
};

std::map<fs::path, Entry> snapshot(const fs::path& root) {
    std::map<fs::path, Entry> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        Entry e{fs::symlink_status(p, ec).type(), {}};
        if (e.type == fs::file_type::symlink)
            e.what = fs::read_symlink(p, ec).string();
        else if (e.type == fs::file_type::regular)
            e.what = readAll(p);
        out[p] = e;
    }
    return out;
}

const std::string& smallPicture() {
    static const std::string png = [] {
        std::string error;
        return engine::ar::targetPicturePng({"old", 96, 64}, error);
    }();
    return png;
}

// Plants one of `kinds` things at `at`. Kinds: 0 nothing, 1 a link out of the pack,
// 2 a link to the project file, 3 a FIFO, 4 a file, 5 a folder, 6 a link to nothing,
// 7 a link to another picture of the pack.
void plant(unsigned kind, const fs::path& at, const fs::path& victim, const fs::path& project,
           const fs::path& otherPicture) {
    std::error_code ec;
    fs::create_directories(at.parent_path(), ec);
    switch (kind) {
    case 1:
        fs::create_symlink(victim, at, ec);
        break;
    case 2:
        fs::create_symlink(project, at, ec);
        break;
    case 3:
        ::mkfifo(at.c_str(), 0600);
        break;
    case 4:
        writeAll(at, smallPicture());
        break;
    case 5:
        fs::create_directories(at / "inside", ec);
        break;
    case 6:
        fs::create_symlink("nowhere.png", at, ec);
        break;
    case 7:
        fs::create_symlink(otherPicture, at, ec);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Plan plan{data, size};
    const fs::path root = fuzz::folder() / "targets";
    std::error_code ec;
    fs::remove_all(root, ec);
    const fs::path pack = root / "pack", outside = root / "outside";
    const fs::path victim = outside / "victim.txt", project = pack / "project.json";
    const fs::path other = pack / "ImageTargets" / "set" / "other.png";
    writeAll(victim, "the user's");
    writeAll(project, R"({"name": "t", "scenes": [{"name": "A", "buildIndex": 0, "files": "scene"}],
                          "streamingAssets": ".", "imageTargets": "ImageTargets/*.json"})");
    writeAll(pack / "scene" / "a.json", R"({"objects": []})");
    writeAll(other, smallPicture());

    const char* folders[] = {"set/", "set/sub/", ""};
    std::vector<fs::path> pictures;
    std::string targets;
    unsigned count = 1 + plan.next(3);
    for (unsigned i = 0; i < count; ++i) {
        std::string image = folders[plan.next(3)] + ("p" + std::to_string(i) + ".png");
        fs::path picture = pack / "ImageTargets" / image;
        pictures.push_back(picture);
        targets += (i ? "," : "") + ("{\"name\": \"room_t" + std::to_string(i) +
                                     "\", \"image\": \"" + image + "\", \"width\": 0.1}");
        plant(plan.next(8), picture, victim, project, other);
        fs::path part = picture;
        part += ".part";
        plant(plan.next(7), part, victim, project, other);
    }
    writeAll(pack / "ImageTargets" / "set.json",
             R"({"name": "set", "targets": [)" + targets + "]}");
    const fs::path sheet = outside / "sheet.pdf";
    plant(plan.next(4), sheet, victim, project, other);
    fs::path sheetPart = sheet;
    sheetPart += ".part";
    plant(plan.next(4), sheetPart, victim, project, other);

    const auto before = snapshot(root);
    std::ostringstream out, err;
    engine::content::runCommandLine({"targets", pack.string(), "--generate", "--size", "480"}, out,
                                    err);
    engine::content::runCommandLine({"targets", pack.string(), "-o", sheet.string()}, out, err);
    const auto after = snapshot(root);

    auto isPicture = [&](const fs::path& p) {
        for (auto& picture : pictures)
            if (p == picture)
                return true;
        return false;
    };
    for (auto& [path, was] : before) {
        auto now = after.find(path);
        if (now == after.end())
            __builtin_trap(); // something planted or the pack's own file is gone
        // A regular picture of the plan may be drawn afresh, a regular sheet replaced.
        bool mayChange = was.type == fs::file_type::regular && (isPicture(path) || path == sheet);
        if (!mayChange && !(now->second == was))
            __builtin_trap(); // written through a link, or a planted thing replaced
    }
    for (auto& [path, now] : after) {
        if (before.count(path))
            continue;
        bool drawn = isPicture(path) && now.type == fs::file_type::regular;
        bool folderOfPicture =
            now.type == fs::file_type::directory && path.native().rfind(pack.native(), 0) == 0;
        bool newSheet = path == sheet && now.type == fs::file_type::regular;
        if (!drawn && !folderOfPicture && !newSheet)
            __builtin_trap(); // a stray file: a temporary left, or a write outside the pack
    }
    return 0;
}
