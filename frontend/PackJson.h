#pragma once
// What content wrote, as JSON, for the checks that read the wiring itself (a callback
// entry's operation and argument, a listener's event) rather than what it loaded into.
// Only a pack that loaded without errors is read so; files that do not parse are left
// out (the load has told of them).

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace frontend {

struct PackJson {
    struct File {
        std::string path; // relative to the pack, as the load names it
        nlohmann::json doc;
        std::string scene; // the scene the file is part of; empty for assets, graphs, templates
    };
    std::vector<File> files;
    std::vector<std::string> sceneNames;

    // The project's scene, asset, graph and template files of the pack at `folder`.
    static PackJson read(const std::string& folder);
    // "folder/file: pointer", as check names a place.
    static std::string place(const std::string& folder, const File& file,
                             const std::string& pointer);
};

using JsonObjectVisit =
    std::function<void(const nlohmann::json& object, const std::string& pointer)>;
// Calls `visit` with each object below `v` (itself included) and its JSON pointer.
void eachJsonObject(const nlohmann::json& v, const std::string& pointer,
                    const JsonObjectVisit& visit);
// The text of a member that is a text, else empty.
std::string jsonText(const nlohmann::json& object, const char* member);

} // namespace frontend
