/*
 * Covers mission choices written to JSON and read back, and the reset of a target pack. Writing
 * puts out the instance ids of the mission and room assets beside the two numbers, while reading
 * restores the numbers only. A fault in the outer structure fails the whole parse through the
 * error string; a bad element is just left out and listed in the result's own errors.
 */
#include "missions/JSONMissionParamListWraper.h"

#include "framework/variables/DenumVariable.h"
#include "missions/TargetPack.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class MissionParamJson : public test::TestWorld {
protected:
    // Real assets, so that the written instance ids come from live objects.
    DenumVariable* laser = world.assets().create<DenumVariable>("Mission_Laser");
    DenumVariable* datacenter = world.assets().create<DenumVariable>("Datacenter");
};

TEST_F(MissionParamJson, WritesTheCompactFormWithMembersInOrder) {
    MissionParamList chosen(laser, datacenter);
    chosen.missionId = 2;
    chosen.roomId = 4;
    // A null room is written as instance id 0, and the roomId left unset here comes out as 0.
    MissionParamList noRoom(laser, nullptr);
    noRoom.missionId = -1;
    JSONMissionParamListWraper list({chosen, noRoom});
    // The ids are taken from the objects and not written as literals, so the test does not depend
    // on which ids the world hands out.
    EXPECT_EQ(list.ToJson(),
              "{\"data\":[{\"mission\":{\"instanceID\":" + std::to_string(laser->instanceId()) +
                  "},\"room\":{\"instanceID\":" + std::to_string(datacenter->instanceId()) +
                  "},\"missionId\":2,\"roomId\":4},{\"mission\":{\"instanceID\":" +
                  std::to_string(laser->instanceId()) +
                  "},\"room\":{\"instanceID\":0},\"missionId\":-1,\"roomId\":0}]}");
    EXPECT_EQ(JSONMissionParamListWraper().ToJson(), "{\"data\":[]}");
}

TEST_F(MissionParamJson, ReadingKeepsTheNumbersAndIgnoresTheInstanceIds) {
    MissionParamList a(laser, datacenter);
    a.missionId = 3;
    a.roomId = 1;
    MissionParamList b(nullptr, nullptr);
    b.missionId = 0;
    // Zero and -1 must come back unchanged and not be taken for a missing value.
    b.roomId = -1;
    std::string error;
    auto parsed = JSONMissionParamListWraper::CreateFromJson(
        JSONMissionParamListWraper({a, b}).ToJson(), error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(parsed->errors.empty());
    ASSERT_EQ(parsed->data.size(), 2u);
    EXPECT_EQ(parsed->data[0].missionId, 3);
    EXPECT_EQ(parsed->data[0].roomId, 1);
    // Null although the text held the id of a live asset: code that reads a list must not expect
    // these pointers to be set.
    EXPECT_EQ(parsed->data[0].mission, nullptr);
    EXPECT_EQ(parsed->data[0].room, nullptr);
    EXPECT_EQ(parsed->data[1].roomId, -1);

    // Identities of another run, or none at all, change nothing.
    parsed = JSONMissionParamListWraper::CreateFromJson(
        R"({"data":[{"mission":{"instanceID":-998877},"missionId":1,"roomId":2}]})", error);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->data.size(), 1u);
    EXPECT_EQ(parsed->data[0].missionId, 1);
    parsed = JSONMissionParamListWraper::CreateFromJson("{\"data\":[]}", error);
    ASSERT_TRUE(parsed);
    // An empty list is a successful parse with no elements, distinct from a failed one.
    EXPECT_TRUE(parsed->data.empty());
}

TEST_F(MissionParamJson, BadTextsAreReportedWithWhereAndWhat) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The expected part is searched for within the message, so a message may say more than the
    // table does.
    for (Case c : {Case{"", "not JSON"}, Case{"{\"data\":[", "not JSON"},
                   Case{"[1,2]", "expected an object"}, Case{"{\"list\":[]}", "/data"},
                   Case{"{\"data\":{}}", "/data: expected an array"}}) {
        std::string error;
        EXPECT_FALSE(JSONMissionParamListWraper::CreateFromJson(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    // Elements that cannot be read are left out one by one, each with its place.
    std::string error;
    // Eight elements, of which only 0 and 7 are good. Cutting 1.5 down would give 1, and
    // 4294967296 is 2 to the power 32, which would wrap to 0 in 32 bits; both must be refused and
    // not converted.
    auto parsed = JSONMissionParamListWraper::CreateFromJson(
        R"({"data":[{"missionId":1,"roomId":2},7,{"roomId":2},{"missionId":"1","roomId":2},
            {"missionId":1.5,"roomId":2},{"missionId":4294967296,"roomId":0},{"missionId":18446744073709551615,"roomId":0},
            {"missionId":0,"roomId":3}]})",
        error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->data.size(), 2u);
    // Element 7 of the text is now data[1]: kept elements close up, while the errors name the
    // place in the text.
    EXPECT_EQ(parsed->data[1].roomId, 3);
    ASSERT_EQ(parsed->errors.size(), 6u);
    EXPECT_EQ(parsed->errors[0], "/data/1: expected an object");
    EXPECT_EQ(parsed->errors[1], "/data/2: missing \"missionId\"");
    EXPECT_NE(parsed->errors[2].find("/data/3/missionId: expected a 32-bit integer"),
              std::string::npos);
    // Beyond the signed 64-bit range: not read back as -1.
    EXPECT_EQ(parsed->errors[5],
              "/data/6/missionId: expected a 32-bit integer, found 18446744073709551615");
}

// Only the seen flag goes back; the name and type given to the constructor must survive.
TEST(TargetPack, ResetMakesASeenPackUnseenAndKeepsNameAndType) {
    TargetPack pack("mission1_tool_a", TargetType::TOOL_01);
    EXPECT_FALSE(pack.allreadySeen);
    pack.allreadySeen = true;
    pack.Reset();
    EXPECT_FALSE(pack.allreadySeen);
    EXPECT_EQ(pack.name, "mission1_tool_a");
    EXPECT_EQ(pack.type, TargetType::TOOL_01);
}

} // namespace
} // namespace game
