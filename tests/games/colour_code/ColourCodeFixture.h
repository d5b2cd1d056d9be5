#pragma once
// A colour-code board for tests, built as the demo builds it: a screen-space canvas of
// 1000 x 1000 pixels with an event system; `rows` rows of four Swap cells (row r at
// y = 800 - 100 r, column c at x = 200 + 100 c) whose drops run the manager's
// CheckNow; the hidden code (four pawns at y = 950); a palette of four unlimited
// sources, one per colour (colour t at x = 200 + 100 t, y = 100); the game controller
// with its row counter and time texts; and the mission flow, so that a win or a loss
// reaches a mission's gameState.

#include "tests/engine/ui/UiFixture.h"

#include "engine/animation/AnimatorController.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/DragAndDropItem.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/AnimatorControllerVariable.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/IntVariable.h"
#include "games/colour_code/mm_GameController.h"
#include "games/colour_code/mm_PawnController.h"
#include "games/colour_code/mm_PawnManager.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "speech/SpeechGlobalManager.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

using Pawn = game::mm_PawnManager::PawnType;
constexpr Pawn O = Pawn::ORANGE, R = Pawn::RED, B = Pawn::BLUE, Y = Pawn::YELLOW;
using Row4 = std::vector<Pawn>;

class ColourCodeBoard : public UiWorld {
protected:
    explicit ColourCodeBoard(int rows = 3) {
        auto& a = world.assets();
        manager = a.create<game::mm_PawnManager>("mm_PawnManager");
        manager->colorsPawn = {kOrange, kRed, kBlue, kYellow};
        manager->isAnswerShow = a.create<game::BoolVariable>("isAnswerShow");
        manager->canCheck = a.create<game::BoolVariable>("canCheck");
        manager->canDrag = a.create<game::BoolVariable>("canDrag");
        manager->isGameStarted = a.create<game::BoolVariable>("isGameStarted");
        manager->CurrentRowIndex = a.create<game::IntVariable>("CurrentRowIndex");
        manager->currentGuessIndex = a.create<game::IntVariable>("currentGuessIndex");
        manager->currentGuessType = a.create<game::IntVariable>("currentGuessType");
        manager->timeSecoundLimit = 60;
        manager->onWinGame = a.create<game::GameEvent>("onWinGame");
        manager->onLoseGame = a.create<game::GameEvent>("onLoseGame");
        manager->onWinGame->RegisterDelegate(engine::Delegate<>::make([this] { ++wins; }));
        manager->onLoseGame->RegisterDelegate(engine::Delegate<>::make([this] { ++losses; }));
        manager->AIOnWinSpeech = a.create<engine::AnimatorController>("win speech");
        manager->AIOnLooseSpeech = a.create<engine::AnimatorController>("loss speech");
        auto* missions = a.create<game::MissionManager>("missions");
        auto* sequencer = a.create<game::SpeechGlobalManager>("sequencer");
        sequencer->autoSpeechAnimatorController =
            a.create<game::AnimatorControllerVariable>("auto speech");
        missions->m_SpeechGlobalManager = sequencer;
        mission = a.create<game::MissionData>("mission");
        mission->gameState = a.create<game::IntVariable>("gameState");
        missions->currentMissionData = mission;
        manager->m_MissionManager = missions;
        // Every mark as the scene sees it: the column when currentGuessIndex is set,
        // with the currentGuessType it then holds.
        manager->currentGuessIndex->onChange.add(
            [this] { marks.push_back(manager->currentGuessType->Value()); });

        board = world.createObject("Board");
        controller = board->addComponent<game::mm_GameController>();
        controller->m_PawnManager = manager;
        for (int r = 0; r < rows; ++r) {
            engine::SceneObject* row =
                world.createObject("Row " + std::to_string(r + 1), &canvasObject->transform());
            for (int c = 0; c < 4; ++c) {
                auto* cell = boxWith<engine::DragAndDropCell>("Cell", cellAt(r, c), {80, 80}, row);
                cell->onItemPlaced.add(manager, &game::mm_PawnManager::CheckNow);
            }
            controller->rowList.emplace_back(row);
        }
        for (int c = 0; c < 4; ++c) {
            engine::SceneObject* o = box("Code", {200.0f + 100 * c, 950}, {80, 80});
            controller->pawnToFindList.emplace_back(pawnOn(o, O));
        }
        for (int t = 0; t < 4; ++t) {
            templates.push_back(std::make_unique<engine::ObjectTemplate>(
                [this, t](engine::World& w, engine::Transform* parent) {
                    engine::SceneObject* o = w.createObject("Pawn", parent);
                    o->addComponent<engine::RectTransform>()->sizeDelta = {70, 70};
                    o->addComponent<engine::Image>();
                    o->addComponent<engine::DragAndDropItem>();
                    pawnOn(o, static_cast<Pawn>(t));
                    return o;
                }));
            auto* source = boxWith<engine::DragAndDropCell>(
                "Source", paletteAt(static_cast<Pawn>(t)), {80, 80});
            source->cellType = engine::DragAndDropCellType::DragOnly;
            source->unlimitedSource = true;
            source->itemTemplate = templates.back().get();
            source->refill();
        }
        moves = box("Moves", {100, 950}, {100, 50})->addComponent<engine::Text>();
        time = box("Time", {900, 950}, {100, 50})->addComponent<engine::Text>();
        controller->txt_moves = moves;
        controller->txt_time = time;
        log.clear(); // what the assets said when enabled half-wired
    }

    static constexpr engine::Color kOrange{1, 0.6f, 0.1f, 1};
    static constexpr engine::Color kRed{0.9f, 0.1f, 0.1f, 1};
    static constexpr engine::Color kBlue{0.1f, 0.3f, 0.9f, 1};
    static constexpr engine::Color kYellow{1, 0.9f, 0.2f, 1};

    static engine::Vec2 cellAt(int row, int column) {
        return {200.0f + 100 * column, 800.0f - 100 * row};
    }
    static engine::Vec2 paletteAt(Pawn t) { return {200.0f + 100 * static_cast<int>(t), 100}; }

    game::mm_PawnController* pawnOn(engine::SceneObject* o, Pawn t) {
        auto* p = o->addComponent<game::mm_PawnController>();
        p->m_PawnManager = manager;
        p->type = t;
        p->myImage = o->getComponent<engine::Image>();
        return p;
    }

    // The first frame: the controller's start hands the board to the manager.
    void begin() { frames(1); }
    void begin(const Row4& code) {
        begin();
        setCode(code);
    }
    void setCode(const Row4& code) {
        for (size_t c = 0; c < code.size(); ++c)
            manager->pawnToFindList[c]->ChangeType(code[c]);
    }
    engine::DragAndDropCell* cell(int row, int column) {
        return engine::DragAndDropCell::cellsBelow(*controller->rowList[row].get())[column];
    }
    // Puts pawns of these colours into the current row, as drops would.
    void fill(const Row4& guess) {
        for (size_t c = 0; c < guess.size(); ++c) {
            engine::SceneObject* o = world.createObject("Guess", &canvasObject->transform());
            o->addComponent<engine::RectTransform>()->sizeDelta = {70, 70};
            o->addComponent<engine::Image>();
            auto* item = o->addComponent<engine::DragAndDropItem>();
            pawnOn(o, guess[c]);
            engine::DragAndDropCell* target = cell(manager->currentRowIndex, static_cast<int>(c));
            if (engine::DragAndDropItem* old = target->item())
                world.destroyImmediate(&old->object());
            target->placeItem(*item);
            target->onItemPlaced.invoke();
        }
    }
    // Fills the current row and presses the check button.
    void play(const Row4& guess) {
        fill(guess);
        controller->Check();
    }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        press(from);
        move(from + engine::Vec2{20, 0});
        move(to);
        release(to);
    }

    game::mm_PawnManager* manager = nullptr;
    game::mm_GameController* controller = nullptr;
    game::MissionData* mission = nullptr;
    engine::SceneObject* board = nullptr;
    engine::Text* moves = nullptr;
    engine::Text* time = nullptr;
    std::vector<std::unique_ptr<engine::ObjectTemplate>> templates;
    std::vector<int> marks;
    int wins = 0;
    int losses = 0;
};

} // namespace test
