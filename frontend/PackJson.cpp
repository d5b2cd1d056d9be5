/*
 * Reads a pack's project file and the files it lists as plain JSON documents, without building any
 * engine objects. PackJson::read expands the entries of the project's sections and of its scenes
 * into files and keeps each one that parses, tagged with its scene. A caller can then walk a
 * document with eachJsonObject, take members with jsonText and turn the pointer it was given into
 * a printable location with PackJson::place.
 */
#include "frontend/PackJson.h"

#include "engine/content/JsonText.h"
#include "engine/content/PackFiles.h"
#include "frontend/Namespace.h"

namespace frontend {

namespace {

// Accepts a single string or an array: "a.json" and ["a.json", 3] both give one entry, since
// elements that are not strings are skipped. Other kinds of value give an empty list.
std::vector<std::string> entriesOf(const nlohmann::json& v) {
    std::vector<std::string> out;
    if (v.is_string())
        out.push_back(v.get<std::string>());
    else if (v.is_array())
        for (auto& e : v)
            if (e.is_string())
                out.push_back(e.get<std::string>());
    return out;
}

} // namespace

// Failure is silent: without a readable project object the result is empty, and a listed file that
// cannot be read or parsed is skipped while the rest are kept.
PackJson PackJson::read(const std::string& folder) {
    PackJson out;
    PackFiles pack(folder);
    std::string text, error;
    JsonTextError bad;
    if (!pack.valid() || !pack.read("project.json", text, error))
        return out;
    auto project = parseJsonText(text, bad);
    if (!project || !project->is_object())
        return out;
    auto add = [&](const nlohmann::json& entries, const std::string& scene) {
        for (const std::string& entry : entriesOf(entries))
            for (const std::string& file : pack.expand(entry, error)) {
                std::string body;
                JsonTextError wrong;
                if (!pack.read(file, body, error))
                    continue;
                if (auto doc = parseJsonText(body, wrong))
                    out.files.push_back({file, std::move(*doc), scene});
            }
    };
    for (const char* kind : {"assets", "graphs", "templates"})
        if (project->contains(kind))
            add((*project)[kind], "");
    if (auto scenes = project->find("scenes"); scenes != project->end() && scenes->is_array())
        for (auto& scene : *scenes) {
            if (!scene.is_object())
                continue;
            const std::string name = jsonText(scene, "name");
            // Recorded before the files are looked at, so a scene without files still counts, and
            // one without a name adds an empty string.
            out.sceneNames.push_back(name);
            if (scene.contains("files"))
                add(scene["files"], name);
        }
    return out;
}

// Trailing slashes of the folder are dropped: "packs/demo/", "a.json" and an empty pointer give
// "packs/demo/a.json: /".
std::string PackJson::place(const std::string& folder, const File& file,
                            const std::string& pointer) {
    std::string prefix = folder;
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    return prefix + "/" + file.path + ": " + (pointer.empty() ? "/" : pointer);
}

// Parents are visited before their members. Array elements add their index, so the object in
// {"items": [{}]} is visited at pointer + "/items/0".
void eachJsonObject(const nlohmann::json& v, const std::string& pointer,
                    const JsonObjectVisit& visit) {
    if (v.is_object()) {
        visit(v, pointer);
        for (auto& [key, member] : v.items())
            eachJsonObject(member, pointer + "/" + escapePointerToken(key), visit);
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i)
            eachJsonObject(v[i], pointer + "/" + std::to_string(i), visit);
    }
}

std::string jsonText(const nlohmann::json& object, const char* member) {
    auto it = object.find(member);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace frontend
