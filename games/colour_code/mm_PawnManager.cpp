/*
 * Holds the rules of the colour-code game: which row is being filled, what it contains and how it
 * compares with the hidden code. Init needs rowList and pawnToFindList filled beforehand, then
 * resets the row, draws the code and publishes the flags. For each check, CanCheck reads the row's
 * cells into currentPawnList, UpdateGessIndicator scores that list column by column, and NextRow
 * moves on. Results go out through shared variables, and one that is not set is logged while the
 * game carries on.
 */
#include "games/colour_code/mm_PawnManager.h"

#include "engine/animation/AnimatorController.h"
#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/DragAndDropCell.h"
#include "engine/ui/DragAndDropItem.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"
#include "games/colour_code/mm_PawnController.h"
#include "missions/MiniGameContract.h"
#include "missions/MissionManager.h"

namespace game {

namespace {
constexpr const char* kType = "mm_PawnManager";
} // namespace

// A value outside the enum falls through the switch and gives "?".
const char* mm_PawnManager::NameOf(PawnType type) {
    switch (type) {
    case PawnType::ORANGE:
        return "ORANGE";
    case PawnType::RED:
        return "RED";
    case PawnType::BLUE:
        return "BLUE";
    case PawnType::YELLOW:
        return "YELLOW";
    }
    return "?";
}

// A pawn that is not set still takes its place in the text, so the words stay in step with the
// columns.
std::string mm_PawnManager::CodeText() const {
    std::string out;
    for (auto& ref : pawnToFindList) {
        if (!out.empty())
            out += ' ';
        mm_PawnController* pawn = ref.get();
        out += pawn ? NameOf(pawn->type) : "-";
    }
    return out;
}

void mm_PawnManager::onEnable() {
    timeSecondSpend = 0;
}

void mm_PawnManager::set(BoolVariable* variable, bool value, const char* field) {
    if (!variable)
        return logWiringError(world(), kType, name(), std::string(field) + " is not set");
    variable->SetValue(value);
}

void mm_PawnManager::set(IntVariable* variable, int value, const char* field) {
    if (!variable)
        return logWiringError(world(), kType, name(), std::string(field) + " is not set");
    variable->SetValue(value);
}

void mm_PawnManager::Init() {
    currentRowIndex = 0;
    set(CurrentRowIndex, 0, "CurrentRowIndex");
    if (rowList.empty())
        logWiringError(world(), kType, name(), "the board has no rows (rowList is empty)");
    // Reads the row at currentRowIndex, so the index has to be back at 0 first.
    UpdateCurrentPawnList();
    SetRandomPawnToFind();
    set(isAnswerShow, false, "isAnswerShow");
    set(isGameStarted, false, "isGameStarted");
    set(canCheck, false, "canCheck");
    set(canDrag, false, "canDrag");
}

engine::SceneObject* mm_PawnManager::CurrentRow() const {
    const int rows = static_cast<int>(rowList.size());
    // Past the last row is where NextRow leaves the game once every row was played.
    if (currentRowIndex == rows)
        return nullptr;
    // With 8 rows, 0 to 7 give a row, 8 was answered above without an error, and -1 or 9 is logged
    // here.
    if (currentRowIndex < 0 || currentRowIndex > rows) {
        logWiringError(
            world(), kType, name(),
            engine::cat("row ", currentRowIndex, " is outside the board's ", rows, " rows"));
        return nullptr;
    }
    engine::SceneObject* row = rowList[currentRowIndex].get();
    if (!row)
        logWiringError(world(), kType, name(),
                       engine::cat("row ", currentRowIndex, " of rowList is not set"));
    return row;
}

void mm_PawnManager::UpdateCurrentPawnList() {
    currentPawnCellList.clear();
    // Filled with empty entries before the row is looked up, so a missing row leaves no pawns of
    // the previous one behind. The max keeps a negative collumCount from turning into a huge size.
    currentPawnList.assign(static_cast<size_t>(std::max(collumCount, 0)), nullptr);
    engine::SceneObject* row = CurrentRow();
    if (!row)
        return;
    for (engine::DragAndDropCell* cell : engine::DragAndDropCell::cellsBelow(*row))
        currentPawnCellList.emplace_back(cell);
    if (static_cast<int>(currentPawnCellList.size()) < collumCount)
        logWiringError(world(), kType, name(),
                       engine::cat("row '", row->name(), "' has ", currentPawnCellList.size(),
                                   " drop cells, ", collumCount, " wanted (collumCount)"));
    // Cells beyond collumCount stay in currentPawnCellList but their pawns are not read: with 5
    // cells and a count of 4, the fifth plays no part.
    for (int i = 0; i < collumCount && i < static_cast<int>(currentPawnCellList.size()); ++i)
        if (engine::DragAndDropCell* cell = currentPawnCellList[i].get())
            currentPawnList[i] = cell->object().getComponentInChildren<mm_PawnController>();
}

bool mm_PawnManager::CanCheck() {
    UpdateCurrentPawnList();
    // Without this start value, a collumCount of 0 would leave the loop nothing to test and the
    // row would pass as full.
    bool full = collumCount > 0 && !currentPawnCellList.empty();
    for (auto& pawn : currentPawnList)
        full = full && pawn.isSet();
    set(canCheck, full, "canCheck");
    return full;
}

// Writes out only when it returns true, so callers must test the result before they read the
// colour. j must not be negative; the callers count up from 0.
bool mm_PawnManager::codeColour(int j, PawnType& out) const {
    if (j >= static_cast<int>(pawnToFindList.size()))
        return false;
    mm_PawnController* pawn = pawnToFindList[j].get();
    if (!pawn)
        return false;
    out = pawn->type;
    return true;
}

// Scores currentPawnList as it stands, so CanCheck or UpdateCurrentPawnList has to run first. With
// the code RED BLUE BLUE YELLOW, the row RED RED BLUE ORANGE gets 2 1 2 0: the second RED occurs
// in the code but not in that column, and ORANGE does not occur at all.
bool mm_PawnManager::UpdateGessIndicator() {
    if (static_cast<int>(pawnToFindList.size()) < collumCount)
        logWiringError(world(), kType, name(),
                       engine::cat("the hidden code has ", pawnToFindList.size(), " pawns, ",
                                   collumCount, " wanted (collumCount)"));
    // Starts true and can only be lowered, so a collumCount of 0 would count as solved; the
    // controller's Check does not get that far, because CanCheck refuses such a count.
    bool solved = true;
    int empty = 0;
    // What the row was and what it got, for the log: "ORANGE RED RED BLUE -> 1 2 0 1".
    std::string guesses, marks;
    for (int i = 0; i < collumCount; ++i) {
        set(currentGuessType, 0, "currentGuessType");
        mm_PawnController* guess =
            i < static_cast<int>(currentPawnList.size()) ? currentPawnList[i].get() : nullptr;
        // An empty column keeps the 0 set above and still publishes its index below, so listeners
        // hear of it like any other column.
        if (!guess) {
            ++empty;
            solved = false;
        } else {
            PawnType code;
            for (int j = 0; j < collumCount; ++j)
                if (codeColour(j, code) && code == guess->type)
                    set(currentGuessType, 1, "currentGuessType");
            // Comes after the search of the whole code, so that 2 replaces the 1 which the same
            // position has just set.
            if (codeColour(i, code) && code == guess->type)
                set(currentGuessType, 2, "currentGuessType");
            else
                solved = false;
        }
        guesses += std::string(i ? " " : "") + (guess ? NameOf(guess->type) : "-");
        // The mark is read back from the variable, so with currentGuessType not set the log shows
        // 0 throughout, while solved is still right.
        marks += std::string(i ? " " : "") +
                 std::to_string(currentGuessType ? currentGuessType->Value() : 0);
        set(currentGuessIndex, i, "currentGuessIndex");
    }
    world().log().info(engine::cat(name(), ": row ", currentRowIndex + 1, ": ", guesses, " -> ",
                                   marks, solved ? " (solved)" : ""));
    if (world().log().tracing())
        world().log().trace("colour-code",
                            engine::cat("row ", currentRowIndex + 1, ": pawns ", guesses,
                                        ", marks ", marks, solved ? ": solved" : ""));
    if (empty > 0)
        logWiringError(world(), kType, name(),
                       engine::cat(empty, " columns of the current row hold no pawn"));
    return solved;
}

bool mm_PawnManager::NextRow() {
    ++currentRowIndex;
    set(CurrentRowIndex, currentRowIndex, "CurrentRowIndex");
    // After the last of 8 rows the index goes from 7 to 8 and is published as 8; currentPawnList
    // then keeps the pawns of the row just played.
    if (currentRowIndex >= static_cast<int>(rowList.size()))
        return true;
    UpdateCurrentPawnList();
    return false;
}

// Acts on the current row, so it has to run before NextRow. It disables the drag component and not
// the pawn's object.
void mm_PawnManager::DesactivatePawnOnRow() {
    engine::SceneObject* row = CurrentRow();
    if (!row)
        return;
    for (engine::DragAndDropItem* item : engine::DragAndDropItem::itemsBelow(*row))
        item->setEnabled(false);
}

void mm_PawnManager::SetRandomPawnToFind() {
    for (auto& ref : pawnToFindList) {
        // Each pawn is drawn on its own, so colours may repeat in a code. The draw comes before
        // the test for a missing pawn, so the length of the list alone decides how many draws are
        // made.
        auto type = static_cast<PawnType>(world().random().range(0, kPawnTypeCount));
        if (mm_PawnController* pawn = ref.get())
            pawn->ChangeType(type);
        else
            logWiringError(world(), kType, name(), "a pawn of pawnToFindList is not set");
    }
}

engine::Color mm_PawnManager::ColorOf(PawnType type) const {
    const int i = static_cast<int>(type);
    // With three colours listed, YELLOW (3) ends here: the pawn turns white and an error is logged
    // each time it is tinted.
    if (i < 0 || i >= static_cast<int>(colorsPawn.size())) {
        logWiringError(world(), kType, name(),
                       engine::cat("colorsPawn has no colour for pawn type ", i, " (",
                                   colorsPawn.size(), " colours)"));
        return engine::Color::white();
    }
    return colorsPawn[i];
}

// Neither Win nor Loose checks whether a result was already reported; the controller's ended_ flag
// guards against a second one.
void mm_PawnManager::Win() {
    WinMiniGame(*this);
}

void mm_PawnManager::Loose() {
    LoseMiniGame(*this);
}

} // namespace game

// These names repeat those in NameOf. A new colour needs an entry here, a case there, a higher
// kPawnTypeCount and a colour in colorsPawn.
ROOMQUEST_REGISTER_ENUM(game::mm_PawnManager::PawnType, "mm_PawnType",
                        {{"ORANGE", game::mm_PawnManager::PawnType::ORANGE},
                         {"RED", game::mm_PawnManager::PawnType::RED},
                         {"BLUE", game::mm_PawnManager::PawnType::BLUE},
                         {"YELLOW", game::mm_PawnManager::PawnType::YELLOW}});

// rowList and pawnToFindList are not registered, because the game controller hands them over in
// its Init.
ROOMQUEST_REGISTER(game::mm_PawnManager, "mm_PawnManager") {
    using M = game::mm_PawnManager;
    t.field("m_MissionManager", &M::m_MissionManager);
    t.field("AIOnWinSpeech", &M::AIOnWinSpeech);
    t.field("AIOnLooseSpeech", &M::AIOnLooseSpeech);
    t.field("colorsPawn", &M::colorsPawn);
    t.field("isAnswerShow", &M::isAnswerShow);
    t.field("canCheck", &M::canCheck);
    t.field("canDrag", &M::canDrag);
    t.field("isGameStarted", &M::isGameStarted);
    // Two fields differ only in the case of their first letter: this one is the plain number the
    // code works with, the next is the variable that publishes it.
    t.field("currentRowIndex", &M::currentRowIndex);
    t.field("CurrentRowIndex", &M::CurrentRowIndex);
    t.field("collumCount", &M::collumCount);
    t.field("currentGuessIndex", &M::currentGuessIndex);
    t.field("currentGuessType", &M::currentGuessType);
    t.field("timeSecondSpend", &M::timeSecondSpend);
    t.field("timeSecoundLimit", &M::timeSecoundLimit);
    t.field("onWinGame", &M::onWinGame);
    t.field("onLoseGame", &M::onLoseGame);
    t.op("Init", &M::Init);
    t.op("UpdateCurrentPawnList", &M::UpdateCurrentPawnList);
    // The lambdas here and below drop the bool that CanCheck, UpdateGessIndicator and NextRow
    // return, so these ops give no result.
    t.op("CanCheck", [](M& m) { m.CanCheck(); });
    t.op("CheckNow", &M::CheckNow);
    t.op("UpdateGessIndicator", [](M& m) { m.UpdateGessIndicator(); });
    t.op("NextRow", [](M& m) { m.NextRow(); });
    t.op("DesactivatePawnOnRow", &M::DesactivatePawnOnRow);
    t.op("SetRandomPawnToFind", &M::SetRandomPawnToFind);
    t.op("Win", &M::Win);
    t.op("Loose", &M::Loose);
}
