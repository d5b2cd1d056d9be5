// The content loader over a small pack, one file of which is the input: its first byte
// chooses which (project file, assets, scene, templates, graphs), the rest is the text.

#include "engine/content/Pack.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzFolder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kProject = R"({"scenes": [{"name": "Main", "buildIndex": 0,
    "files": "scenes/main"}], "assets": "assets", "templates": "templates", "graphs": "graphs"})";

struct Slot {
    const char* file;
    std::string_view standard; // what the file holds when the input is elsewhere
};

const std::array<Slot, 5> kSlots = {{
    {"project.json", kProject},
    {"assets/a.json", R"({"assets": []})"},
    {"scenes/main/00.json", R"({"objects": [{"name": "Root"}]})"},
    {"templates/t.json", R"({"templates": []})"},
    {"graphs/g.json", R"({"graphs": []})"},
}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const size_t chosen = data[0] % kSlots.size();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (size_t i = 0; i < kSlots.size(); ++i)
        fuzz::write(kSlots[i].file, i == chosen ? text : kSlots[i].standard);
    engine::World world;
    std::vector<engine::content::LoadError> errors;
    auto pack = engine::content::Pack::load(world, fuzz::folder().string(), errors);
    return 0;
}
