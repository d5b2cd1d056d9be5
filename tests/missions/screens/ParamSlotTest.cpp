#include "missions/screens/ParamSlot.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/binders/DropdownExtend.h"
#include "missions/JSONMissionParamListWraper.h"
#include "missions/screens/DragAndDropItemExtendSiblingIndex.h"
#include "tests/missions/MissionsFixture.h"

namespace game::test {
namespace {

using engine::Vec2;

// The parameter screen's two lists for the five missions of the fixture: the random
// list (one toggle with its room dropdown per mission) and the set-order list (five
// drop cells in a column, cell i holding the item of mission i with its dropdown).
// Every dropdown offers the four rooms in the fixture's order.
class ParamScreen : public MissionsFixture {
protected:
    ParamScreen() {
        world.createObject("EventSystem")->addComponent<engine::EventSystem>();
        canvas = world.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        params = makeParamManager();
    }

    engine::SceneObject* box(const std::string& name, engine::SceneObject* parent, Vec2 at,
                             Vec2 size) {
        auto* o = world.createObject(name, &parent->transform());
        o->addComponent<engine::RectTransform>()->sizeDelta = size;
        o->addComponent<engine::Image>();
        o->transform().setPosition({at.x, at.y, 0});
        return o;
    }
    engine::Dropdown* roomDropdown(engine::SceneObject* parent, Vec2 at, int mission) {
        auto* o = box("Dropdown", parent, at, {100, 30});
        auto* d = o->addComponent<engine::Dropdown>();
        d->addOptions({"repos", "pilotage", "entraînement", "datacenter"});
        auto* extend = o->addComponent<DropdownExtend>();
        extend->mission = missionIds[static_cast<size_t>(mission)];
        extend->denumList = roomIds;
        return d;
    }

    // Builds both lists; `roomsOfItems` gives the authored room option of each item.
    void buildScreen(std::vector<int> roomsOfItems = {3, 3, 3, 3, 3}) {
        auto* rand = box("Random", canvas, {200, 500}, {300, 600});
        auto* column = box("Ordered", canvas, {700, 500}, {300, 600});
        for (int i = 0; i < 5; ++i) {
            auto* toggleObject =
                box("Rand " + std::to_string(i), rand, {200, 800 - 60.f * i}, {200, 50});
            auto* toggle = toggleObject->addComponent<engine::Toggle>();
            toggle->onValueChanged.add([this, i](bool) { ++toggleNotices[i]; });
            auto* dropdown = roomDropdown(toggleObject, {250, 800 - 60.f * i}, i);
            dropdown->interactable = false;
            slots.randList.push_back({nullptr, toggle, dropdown});
            randToggles.push_back(toggle);
            randDropdowns.push_back(dropdown);

            auto* cell =
                box("Cell " + std::to_string(i), column, {700, 800 - 100.f * i}, {300, 90});
            cell->addComponent<engine::DragAndDropCell>();
            auto* item = box("Item " + std::to_string(i), cell, {700, 800 - 100.f * i}, {280, 80});
            auto* drag = item->addComponent<DragAndDropItemExtendSiblingIndex>();
            drag->mission = missionIds[static_cast<size_t>(i)];
            drag->OnDropEvent_SiblingIndex.add(params, &ParamManager::SetMissionIndex);
            auto* dropdown2 = roomDropdown(item, {760, 800 - 100.f * i}, i);
            dropdown2->setValueWithoutNotify(roomsOfItems[static_cast<size_t>(i)]);
            slots.orderList.push_back({cell, nullptr, dropdown2});
            cells.push_back(cell);
            items.push_back(item);
            orderDropdowns.push_back(dropdown2);
        }
    }
    // The ParamSlot component, started at the next frame.
    ParamSlot* open() {
        auto* host = world.createObject("Slots");
        auto* s = host->addComponent<ParamSlot>();
        s->m_ParamManager = params;
        s->orderList = slots.orderList;
        s->randList = slots.randList;
        frames(1);
        return s;
    }
    // The mission name of the item each cell holds, top to bottom.
    std::vector<std::string> cellMissions() const {
        std::vector<std::string> out;
        for (auto* cell : cells) {
            auto* item = cell->getComponent<engine::DragAndDropCell>()->item();
            auto* drag = item ? dynamic_cast<DragAndDropItemExtendSiblingIndex*>(item) : nullptr;
            out.push_back(drag && drag->mission ? drag->mission->name() : "-");
            if (cell->transform().childCount() > 1)
                out.back() += "+";
        }
        return out;
    }

    ParamManager* params = nullptr;
    engine::SceneObject* canvas = nullptr;
    struct {
        std::vector<Slot> orderList, randList;
    } slots;
    std::vector<engine::Toggle*> randToggles;
    std::vector<engine::Dropdown*> randDropdowns, orderDropdowns;
    std::vector<engine::SceneObject*> cells, items;
    int toggleNotices[5] = {};
};

TEST_F(ParamScreen, WithoutSavedParametersTheSetOrderListComesFromTheWidgets) {
    params->Init();
    buildScreen({1, 3, 0, 2, 3});
    open();
    EXPECT_EQ(names(params->orderedMissionList), (std::vector<std::pair<std::string, std::string>>{
                                                     {"Mission_Laser", "drivingRoom"},
                                                     {"Mission_Reversi", "Datacenter"},
                                                     {"Mission_CircleHop", "restRoom"},
                                                     {"Mission_ColourCode", "trainingRoom"},
                                                     {"Mission_Turret", "Datacenter"}}));
    EXPECT_EQ(params->orderedMissionList[0].roomId, 2);
    EXPECT_TRUE(log.contains(
        "Default set orderd list param => " +
        JSONMissionParamListWraper::ToJson(MissionParamList(missionIds[0], roomIds[1]))));
    EXPECT_TRUE(log.contains("mission id => 4"));
    // The random list is the manager's own (Init's defaults); the widgets are untouched.
    EXPECT_EQ(params->randomMissionList.size(), 3u);
    EXPECT_FALSE(randToggles[0]->isOn());
}

TEST_F(ParamScreen, SavedParametersOfBuildThreeSetTheWidgetsWithoutNotices) {
    currentBuild->Value(3);
    params->Init();
    // Random: Reversi in the training room, Turret in the rest room.
    params->RemoveMission(missionIds[0]);
    params->RemoveMission(missionIds[2]);
    params->AddMission(missionIds[4]);
    params->SetMissionRoom(missionIds[1], roomIds[2]);
    params->SetMissionRoom(missionIds[4], roomIds[0]);
    // Set order: CircleHop, Laser, Turret, ColourCode, Reversi.
    params->orderedMissionList.clear();
    for (auto [m, r] : {std::pair{2, 3}, {0, 0}, {4, 1}, {3, 2}, {1, 3}})
        params->AddOrderedMission(missionIds[m], roomIds[r]);
    params->Save();
    params->Init(); // the next start loads them

    buildScreen();
    // Authored on, but not in the saved list: shown off.
    randToggles[0]->setIsOnWithoutNotify(true);
    randDropdowns[0]->interactable = true;
    open();
    for (int i = 0; i < 5; ++i) {
        bool chosen = i == 1 || i == 4;
        EXPECT_EQ(randToggles[i]->isOn(), chosen) << i;
        EXPECT_EQ(randDropdowns[i]->interactable, chosen) << i;
        EXPECT_EQ(toggleNotices[i], 0) << i;
    }
    EXPECT_EQ(randDropdowns[1]->value(), 2);
    EXPECT_EQ(randDropdowns[4]->value(), 0);
    EXPECT_EQ(cellMissions(),
              (std::vector<std::string>{"Mission_CircleHop", "Mission_Laser", "Mission_Turret",
                                        "Mission_ColourCode", "Mission_Reversi"}));
    for (auto* item : items)
        EXPECT_EQ(item->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    // Each item's dropdown shows its mission's room.
    EXPECT_EQ(orderDropdowns[2]->value(), 3);
    EXPECT_EQ(orderDropdowns[0]->value(), 0);
    EXPECT_EQ(orderDropdowns[4]->value(), 1);
    EXPECT_EQ(orderDropdowns[3]->value(), 2);
    // The lists themselves are as loaded.
    EXPECT_EQ(params->orderedMissionList.size(), 5u);
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(ParamScreen, SavedParametersOfAnotherBuildAreNotShownAndTheWidgetsWin) {
    params->Init();
    params->Save(); // build 2: saved, but the screen does not restore itself
    buildScreen({0, 0, 0, 0, 0});
    open();
    EXPECT_EQ(names(params->orderedMissionList).front(),
              (std::pair<std::string, std::string>{"Mission_Laser", "restRoom"}));
    EXPECT_FALSE(randToggles[0]->isOn());
}

TEST_F(ParamScreen, RoomsTheDropdownsDoNotOfferAndTooFewSlotsAreErrorsNotCrashes) {
    currentBuild->Value(3);
    params->Init();
    params->SetMissionRoom(missionIds[0], roomIds[1]);
    params->orderedMissionList.clear();
    for (int m : {1, 0, 2, 3, 4})
        params->AddOrderedMission(missionIds[m], roomIds[1]);
    params->Save();
    params->Init();

    buildScreen({3, 3, 3, 3, 3});
    // The Laser dropdowns lack the driving room; the set-order list has one slot too few.
    for (auto* d : {randDropdowns[0], orderDropdowns[0]})
        d->object().getComponent<DropdownExtend>()->denumList = {roomIds[0], roomIds[2],
                                                                 roomIds[3]};
    slots.orderList.pop_back();
    randDropdowns[0]->setValueWithoutNotify(2);
    open();
    EXPECT_TRUE(log.containsError("room drivingRoom of mission Mission_Laser is not offered"));
    EXPECT_EQ(randDropdowns[0]->value(), 2); // its authored choice, not a clamped -1
    EXPECT_EQ(orderDropdowns[0]->value(), 3);
    EXPECT_TRUE(randToggles[0]->isOn());
    EXPECT_TRUE(log.containsError("orderList holds 4 slots for 5 set-order missions"));
    EXPECT_EQ(cellMissions()[0], "Mission_Reversi");
    EXPECT_EQ(cellMissions()[1], "Mission_Laser");
}

TEST_F(ParamScreen, ADroppedItemReportsItsCellsPlaceAndTheListIsReorderedAndSaved) {
    params->Init();
    params->isRandomOrder->SetValue(false);
    buildScreen();
    open();
    // Drag the Laser item (cell 0) onto cell 3: the two items swap.
    Vec2 from{700, 800}, to{700, 500};
    world.input().pointerDown(from);
    frames(1);
    world.input().pointerMove({700, 700});
    frames(1);
    world.input().pointerMove(to);
    frames(1);
    world.input().pointerUp(to);
    frames(1);
    EXPECT_EQ(cellMissions(),
              (std::vector<std::string>{"Mission_ColourCode", "Mission_Reversi",
                                        "Mission_CircleHop", "Mission_Laser", "Mission_Turret"}));
    auto lines = log.texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3"), lines.end()); // the reported place
    EXPECT_EQ(names(params->orderedMissionList)[3].first, "Mission_Laser");
    EXPECT_EQ(names(params->orderedMissionList)[0].first, "Mission_ColourCode");
    EXPECT_TRUE(log.contains("DATA SAVED !"));
    EXPECT_TRUE(params->HasSavedParams());
}

TEST_F(ParamScreen, TheReportedPlaceCanBeTakenHigherUp) {
    buildScreen();
    auto* drag = items[3]->getComponent<DragAndDropItemExtendSiblingIndex>();
    std::vector<std::pair<std::string, int>> reports;
    drag->OnDropEvent_SiblingIndex.add(
        [&](DenumVariable* m, int i) { reports.emplace_back(m->name(), i); });
    engine::PointerEventData event;
    drag->parentSiblingIndex = 0; // the fourth cell
    drag->onEndDrag(event);
    drag->parentSiblingIndex = 1; // the column, second child of the canvas
    drag->onEndDrag(event);
    drag->parentSiblingIndex = 5; // above the root: nothing to report
    drag->onEndDrag(event);
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"Mission_ColourCode", 3},
                                                                 {"Mission_ColourCode", 1}}));
    EXPECT_TRUE(log.containsError("no ancestor 6 levels above the item"));
}

} // namespace
} // namespace game::test
