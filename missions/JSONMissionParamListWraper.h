#pragma once
// The saved form of a list of mission parameters: compact JSON, members in this order,
//   {"data":[{"mission":{"instanceID":12},"room":{"instanceID":7},"missionId":2,"roomId":1}]}
// an empty list as {"data":[]}. The two instanceID objects are the run-time identities
// of the mission and room assets (0 for none); they mean nothing in another run and are
// ignored when reading, where only missionId and roomId count.

#include "missions/MissionParamList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class JSONMissionParamListWraper {
public:
    JSONMissionParamListWraper() = default;
    explicit JSONMissionParamListWraper(std::vector<MissionParamList> list)
        : data(std::move(list)) {}

    std::vector<MissionParamList> data;

    std::string ToJson() const;
    // One entry alone, in the same form ({"mission":...,"roomId":1}).
    static std::string ToJson(const MissionParamList& entry);

    // What reading a text gave: the entries in order (mission and room unset), and one
    // message per element that could not be read and was left out.
    struct Parsed {
        std::vector<MissionParamList> data;
        std::vector<std::string> errors;
    };
    // None, with `error` ("not JSON: ...", "/data: expected an array"...), when the text
    // is not a saved list at all.
    static std::optional<Parsed> CreateFromJson(std::string_view text, std::string& error);
};

} // namespace game
