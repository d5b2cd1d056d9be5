/*
 * Converts mission and room entries to JSON text and back. Writing puts out the instance ids of
 * both assets beside the plain missionId and roomId, but reading takes only the two plain ids, so
 * the asset references do not survive a round trip. Reading fails as a whole only when the text or
 * its outer shape is wrong; a bad element is reported and skipped.
 */
#include "missions/JSONMissionParamListWraper.h"

#include "engine/content/JsonText.h"
#include "engine/content/Registry.h"
#include "framework/variables/DenumVariable.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using ordered = nlohmann::ordered_json;

int instanceIdOf(const DenumVariable* d) {
    return d ? d->instanceId() : 0;
}

// ordered_json keeps the members in the order they are assigned, so moving these lines changes the
// text written.
ordered entryJson(const MissionParamList& e) {
    ordered o;
    o["mission"] = ordered{{"instanceID", instanceIdOf(e.mission)}};
    o["room"] = ordered{{"instanceID", instanceIdOf(e.room)}};
    o["missionId"] = e.missionId;
    o["roomId"] = e.roomId;
    return o;
}

// An integer member of an element; false with a message when absent or not an int.
bool readInt(const nlohmann::json& element, const char* member, const std::string& where, int& out,
             std::string& error) {
    // The range tests come before get<int>, which would narrow a large number without an error.
    // 2147483647 passes and 2147483648 is refused; 3.0 and "3" are refused too, since neither is
    // stored as an integer. The out value is written only on success.
    auto it = element.find(member);
    if (it == element.end()) {
        error = where + ": missing \"" + member + "\"";
        return false;
    }
    // An unsigned number is compared as unsigned: above the signed 64-bit range it would
    // otherwise read back as a small negative value.
    bool inRange =
        it->is_number_unsigned()
            ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
            : it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                  it->get<int64_t>() <= std::numeric_limits<int>::max();
    if (!inRange) {
        error = where + "/" + member + ": expected a 32-bit integer, found " + it->dump();
        return false;
    }
    out = it->get<int>();
    return true;
}

} // namespace

std::string JSONMissionParamListWraper::ToJson(const MissionParamList& entry) {
    return entryJson(entry).dump();
}

std::string JSONMissionParamListWraper::ToJson() const {
    ordered list = ordered::array();
    for (auto& e : data)
        list.push_back(entryJson(e));
    ordered root;
    root["data"] = std::move(list);
    return root.dump();
}

// Returns nullopt with error set when there is no usable array; otherwise error is left alone and
// problems with elements go into Parsed::errors.
std::optional<JSONMissionParamListWraper::Parsed>
JSONMissionParamListWraper::CreateFromJson(std::string_view text, std::string& error) {
    engine::content::JsonTextError bad;
    std::optional<nlohmann::json> read = engine::content::parseJsonText(text, bad);
    if (!read) {
        error = "not JSON: " + bad.text();
        return std::nullopt;
    }
    const nlohmann::json& root = *read;
    if (!root.is_object()) {
        error = "expected an object with \"data\"";
        return std::nullopt;
    }
    auto data = root.find("data");
    if (data == root.end() || !data->is_array()) {
        error = "/data: expected an array";
        return std::nullopt;
    }
    Parsed parsed;
    for (size_t i = 0; i < data->size(); ++i) {
        const auto& element = (*data)[i];
        std::string where = "/data/" + std::to_string(i);
        if (!element.is_object()) {
            parsed.errors.push_back(where + ": expected an object");
            // Skipped elements leave no gap: if element 1 of three is bad, parsed.data[1] holds
            // element 2, while the message still names /data/1. Positions in the result therefore
            // need not match those in the text.
            continue;
        }
        MissionParamList entry;
        std::string bad;
        // Stops at the first bad member, so an element adds at most one message even when both ids
        // are wrong.
        if (!readInt(element, "missionId", where, entry.missionId, bad) ||
            !readInt(element, "roomId", where, entry.roomId, bad)) {
            parsed.errors.push_back(bad);
            continue;
        }
        parsed.data.push_back(entry);
    }
    return parsed;
}

} // namespace game

ROOMQUEST_REGISTER(game::JSONMissionParamListWraper, "JSONMissionParamListWraper") {
    t.field("data", &game::JSONMissionParamListWraper::data);
}
