// What `roomquest check` reads in the wiring content wrote, before anything plays:
// - a callback entry calling LoadScene with a scene the pack does not have;
// - a code of the hidden way into the parameter screen that no indicator keys;
// - a board whose win or loss event is unset, reaches no mission, or reaches the
//   mission's event twice for one end of game.
// Each is a warning: the pack plays, but not as its author meant.

#include "engine/content/Pack.h"
#include "engine/content/Registry.h"
#include "engine/content/Suggest.h"
#include "frontend/CommandLine.h"
#include "frontend/Namespace.h"
#include "frontend/PackJson.h"

#include <algorithm>
#include <map>
#include <set>

namespace frontend {

namespace {

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

bool hasType(const nlohmann::json& o, const std::string& type) {
    return jsonText(o, "type") == type;
}

// Looks at each object in each file, however deep, and warns when a LoadScene's text argument is
// not exactly one of the pack's scene names. An argument that is not a string is passed over.
void checkSceneLoads(const std::string& folder, const PackJson& pack, CheckFindings& found) {
    for (auto& file : pack.files)
        eachJsonObject(file.doc, "", [&](const nlohmann::json& o, const std::string& pointer) {
            const auto arg = o.find("arg");
            if (jsonText(o, "op") != "LoadScene" || arg == o.end() || !arg->is_string())
                return;
            const std::string scene = arg->get<std::string>();
            if (std::find(pack.sceneNames.begin(), pack.sceneNames.end(), scene) !=
                pack.sceneNames.end())
                return;
            // The pointer is extended to the argument itself, so the warning leads to the value to
            // change rather than to the entry around it.
            found.warnings.push_back(
                {PackJson::place(folder, file, pointer + "/arg"),
                 "LoadScene names '" + scene +
                     "', a scene this pack does not have (the scenes: " + listed(pack.sceneNames) +
                     ")" + didYouMean(scene, pack.sceneNames) + ": play logs \"Scene '" + scene +
                     "' is not in the build\" and stays where it is"});
        });
}

// Works in two passes, because an AddCode entry may stand in a later file than the
// ParamCodeEnabler that needs it. Codes are kept apart by scene: one keyed in another scene does
// not count.
void checkParameterCodes(const std::string& folder, const PackJson& pack, CheckFindings& found) {
    // The numbers the indicators key: the arguments of AddCode entries, scene by scene.
    std::map<std::string, std::set<long long>> keyed;
    for (auto& file : pack.files)
        eachJsonObject(file.doc, "", [&](const nlohmann::json& o, const std::string&) {
            const auto arg = o.find("arg");
            if (jsonText(o, "op") == "AddCode" && arg != o.end() && arg->is_number_integer())
                keyed[file.scene].insert(arg->get<long long>());
        });
    for (auto& file : pack.files)
        eachJsonObject(file.doc, "", [&](const nlohmann::json& o, const std::string& pointer) {
            const auto code = o.find("codeTofindList");
            if (!hasType(o, "ParamCodeEnabler") || code == o.end() || !code->is_array())
                return;
            // For a scene without AddCode entries this makes an empty set, which leaves keyedText
            // empty and selects the "none calls AddCode" wording below.
            const std::set<long long>& keys = keyed[file.scene];
            std::string keyedText;
            for (long long k : keys)
                keyedText += (keyedText.empty() ? "" : ", ") + std::to_string(k);
            // With codes [3, 5] and keys {3, 7}, only index 1 is reported, as code 5, with "they
            // key 3, 7". The set gives the keys in ascending order without repeats.
            for (size_t i = 0; i < code->size(); ++i) {
                const auto& v = (*code)[i];
                if (!v.is_number_integer() || keys.count(v.get<long long>()))
                    continue;
                found.warnings.push_back(
                    {PackJson::place(folder, file,
                                     pointer + "/codeTofindList/" + std::to_string(i)),
                     "ParamCodeEnabler: code " + std::to_string(v.get<long long>()) +
                         " is keyed by no indicator (no callback entry of scene '" + file.scene +
                         "' calls AddCode with it; " +
                         (keyedText.empty() ? std::string("none calls AddCode")
                                            : "they key " + keyedText) +
                         "): the code is never complete and the parameter screen never opens"});
            }
        });
}

// A board's manager: an asset type with a win and a loss event, other than the mission's.
bool hasField(const std::string& type, const char* name) {
    // A type the registry does not know has no fields here, so an asset of such a type is never
    // taken for a board.
    const TypeInfo* t = Registry::instance().find(type);
    return t && std::any_of(t->fields.begin(), t->fields.end(),
                            [&](const FieldInfo& f) { return f.name == name; });
}

// MissionManager is left out by name because its two events are what the boards are measured
// against.
bool isBoardManager(const std::string& type) {
    return type != "MissionManager" && hasField(type, "onWinGame") && hasField(type, "onLoseGame");
}

// Gathers the boards, the mission managers' events and the listeners' relays first, then counts
// for each board and each outcome how many ways its event reaches the mission. One way is right
// and stays silent; none or several give a warning.
void checkBoardEnds(const std::string& folder, const PackJson& pack, CheckFindings& found) {
    // Points into the pack's documents, which must stay unchanged and in place until the second
    // loop is done.
    struct Asset {
        const PackJson::File* file;
        std::string pointer;
        const nlohmann::json* json;
    };
    // Filled by a single walk over the files and read only after it, since a board may come before
    // its mission manager or listeners.
    std::vector<Asset> boards;
    std::set<std::string> missionWins, missionLosses;
    // Listeners: event id -> the places of entries that raise another event on it.
    std::multimap<std::pair<std::string, std::string>, std::string> relays;
    for (auto& file : pack.files)
        eachJsonObject(file.doc, "", [&](const nlohmann::json& o, const std::string& pointer) {
            const std::string type = jsonText(o, "type");
            if (type == "MissionManager") {
                missionWins.insert(jsonText(o, "onWinGame"));
                missionLosses.insert(jsonText(o, "onLoseGame"));
            } else if (!jsonText(o, "id").empty() && isBoardManager(type)) {
                boards.push_back({&file, pointer, &o});
            } else if (type == "GameEventListener" && o.contains("eventPacks") &&
                       o["eventPacks"].is_array()) {
                const auto& packs = o["eventPacks"];
                for (size_t i = 0; i < packs.size(); ++i) {
                    const std::string heard =
                        packs[i].is_object() ? jsonText(packs[i], "Event") : std::string();
                    if (heard.empty() || !packs[i].contains("Response"))
                        continue;
                    const std::string at = pointer + "/eventPacks/" + std::to_string(i);
                    // Walks the whole Response, so a Raise nested deeper inside it is found as
                    // well. Passing the pointer so far makes the place in a warning count from the
                    // top of the file.
                    eachJsonObject(packs[i]["Response"], at + "/Response",
                                   [&](const nlohmann::json& entry, const std::string& where) {
                                       const std::string raised = jsonText(entry, "target");
                                       if (jsonText(entry, "op") == "Raise" && !raised.empty())
                                           relays.insert({{heard, raised},
                                                          PackJson::place(folder, file, where)});
                                   });
                }
            }
        });
    // An empty id means an event that is not set. Left in, it would keep the sets from being empty
    // in the test below, and as it sorts first it would be quoted as the mission's event.
    missionWins.erase("");
    missionLosses.erase("");
    if (missionWins.empty() && missionLosses.empty())
        return; // a board played on its own (an example pack) tells no mission
    for (const Asset& b : boards) {
        const std::string id = jsonText(*b.json, "id"), type = jsonText(*b.json, "type");
        // Runs the same check twice for each board: its win event against the missions' wins, then
        // its loss event against their losses.
        for (auto [field, missionSide, what] : {std::tuple{"onWinGame", &missionWins, "won"},
                                                std::tuple{"onLoseGame", &missionLosses, "lost"}}) {
            const std::string where = PackJson::place(folder, *b.file, b.pointer + "/" + field);
            const std::string head = type + " '" + id + "': ";
            const std::string event = jsonText(*b.json, field);
            // Used only in the messages. With several mission events it is the first in sorted
            // order, while the matching below considers them all.
            const std::string missionEvent = missionSide->empty() ? "" : *missionSide->begin();
            // A game that cannot lose (no loss speech: the turret) never raises onLoseGame.
            const bool raisesIt =
                field != std::string("onLoseGame") || hasField(type, "AIOnLooseSpeech");
            // An unset loss event on a type without AIOnLooseSpeech gets no warning and is dropped
            // by the next test.
            if (event.empty() && raisesIt) {
                found.warnings.push_back(
                    {where, head + field + " is not set: a " + what +
                                " game is told to no one, so the mission never hears it (give "
                                "it the mission manager's " +
                                field + ", '" + missionEvent + "')"});
                continue;
            }
            if (event.empty())
                continue;
            // One entry for each way the board's event raises a mission event, worded for the
            // message. Its size decides between no warning and either of the two below.
            std::vector<std::string> raises;
            if (missionSide->count(event))
                raises.push_back("the board itself (its " + std::string(field) + " is '" + event +
                                 "')");
            // Follows a single relay from the board's event to a mission event; a chain through a
            // third event is not followed. The multimap keeps equal pairs, so two listener entries
            // on 'a' that both raise 'm' count as two.
            for (const std::string& m : *missionSide) {
                auto [from, to] = relays.equal_range({event, m});
                for (auto it = from; it != to; ++it)
                    raises.push_back("the listener's entry at " + it->second);
            }
            if (raises.empty() && raisesIt)
                found.warnings.push_back(
                    {where, head + field + " '" + event + "' is not the mission manager's " +
                                field + " '" + missionEvent +
                                "' and no GameEventListener of it raises that: the mission never "
                                "hears that the game was " +
                                what});
            else if (raises.size() > 1) {
                // If the board's event is the mission's own and one listener entry on it also
                // raises a mission event, the list holds two ways, and the message says "raised 2
                // times" and names both.
                std::string by;
                for (auto& r : raises)
                    by += (by.empty() ? "" : "; ") + r;
                found.warnings.push_back({where, head + "the mission manager's " + field + " '" +
                                                     missionEvent + "' is raised " +
                                                     std::to_string(raises.size()) +
                                                     " times for one " + what + " game, by " + by +
                                                     ": the mission ends the game more than once"});
            }
        }
    }
}

// Reads the pack's files once for the three checks and leaves the world alone. The checks only add
// warnings to the findings, so their order sets just the order of the warnings.
void checkWiring(World&, const std::string& folder, CheckFindings& found) {
    const PackJson pack = PackJson::read(folder);
    checkSceneLoads(folder, pack, found);
    checkParameterCodes(folder, pack, found);
    checkBoardEnds(folder, pack, found);
}

// The check registers itself while the program's static objects are initialised; nothing here
// reads the constant, hence maybe_unused.
[[maybe_unused]] const bool registered =
    registerPackCheck({.name = "wiring read from the files", .run = checkWiring});

} // namespace

} // namespace frontend
