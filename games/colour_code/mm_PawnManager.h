#pragma once
// The colour-code game's manager asset: the colours of the pawns, the hidden code and
// the rows of the board (copied from the game controller at start), the row being
// filled, the published flags the scene follows (canDrag, canCheck, isAnswerShow),
// the feedback of each column, the timer values, and the result reported to the
// mission flow (see missions/MiniGameContract.h).
//
// Feedback of a column: currentGuessType is set to 0, then to 1 once for every code
// position holding the guessed colour, then to 2 when the code holds that colour in
// this very column; then currentGuessIndex is set to the column. Every set notifies,
// so the scene shows the mark of a column when currentGuessIndex changes, reading
// currentGuessType. Repeated colours are not counted off: every guess that is not in
// its place but whose colour occurs anywhere in the code gets 1.
//
// The board may be authored wrong (fewer cells in a row than collumCount, a code
// shorter than collumCount, fewer than four colours): each such lookup is guarded,
// logged as one error line, and counts as empty.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class AnimatorController;
class DragAndDropCell;
class SceneObject;
} // namespace engine

namespace game {

class BoolVariable;
class GameEvent;
class IntVariable;
class MissionManager;
class mm_PawnController;

class mm_PawnManager : public engine::Asset {
public:
    // The value is also the index of the pawn's colour in colorsPawn.
    enum class PawnType : int32_t { ORANGE = 0, RED = 1, BLUE = 2, YELLOW = 3 };
    static constexpr int kPawnTypeCount = 4;

    MissionManager* m_MissionManager = nullptr;
    engine::AnimatorController* AIOnWinSpeech = nullptr;
    engine::AnimatorController* AIOnLooseSpeech = nullptr;
    std::vector<engine::Color> colorsPawn;
    // Copied from the game controller at start: the rows, first row first, and the
    // hidden code, one pawn per column.
    std::vector<engine::Ref<engine::SceneObject>> rowList;
    std::vector<engine::Ref<mm_PawnController>> pawnToFindList;
    BoolVariable* isAnswerShow = nullptr;
    BoolVariable* canCheck = nullptr;
    BoolVariable* canDrag = nullptr;
    BoolVariable* isGameStarted = nullptr;
    int currentRowIndex = 0;
    IntVariable* CurrentRowIndex = nullptr;
    int collumCount = 4;
    // The drop cells of the current row, in hierarchy order, and the pawn each holds
    // (none when empty; collumCount entries).
    std::vector<engine::Ref<engine::DragAndDropCell>> currentPawnCellList;
    std::vector<engine::Ref<mm_PawnController>> currentPawnList;
    IntVariable* currentGuessIndex = nullptr;
    IntVariable* currentGuessType = nullptr;
    int timeSecondSpend = 0;
    int timeSecoundLimit = 0;
    GameEvent* onWinGame = nullptr;
    GameEvent* onLoseGame = nullptr;

    void onEnable() override;

    void Init();
    void UpdateCurrentPawnList();
    // Every cell of the current row holds a pawn; publishes the answer in canCheck.
    bool CanCheck();
    void CheckNow() { CanCheck(); }
    // The feedback of every column of the current row; true when all are in place.
    bool UpdateGessIndicator();
    // Moves to the next row; true when there is none left.
    bool NextRow();
    void DesactivatePawnOnRow();
    void SetRandomPawnToFind();
    void Win();
    void Loose();

    static const char* NameOf(PawnType type);
    // The hidden code as text, "ORANGE RED RED BLUE" ("-" for a pawn that is not set).
    std::string CodeText() const;
    // The colour of a pawn type; white with an error line when colorsPawn lacks it.
    engine::Color ColorOf(PawnType type) const;
    // The current row, or null (an error line when the index lies outside the rows,
    // but not once the last row has been played).
    engine::SceneObject* CurrentRow() const;

private:
    void set(BoolVariable* variable, bool value, const char* field);
    void set(IntVariable* variable, int value, const char* field);
    // The code's colour in column j, or none when the code has no live pawn there.
    bool codeColour(int j, PawnType& out) const;
};

} // namespace game
