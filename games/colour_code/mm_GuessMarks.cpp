/*
 * Turns the manager's feedback into coloured images while the component is enabled. A change of
 * currentGuessIndex calls ShowMark, which reads row, column and kind back from the manager, so the
 * manager has to set currentGuessType before the index. Images are looked up through marksOfRow on
 * each call rather than kept, and showing a mark leaves those of earlier rows alone until
 * HideMarks runs.
 */
#include "games/colour_code/mm_GuessMarks.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"
#include "games/colour_code/mm_PawnManager.h"

namespace game {

namespace {
constexpr const char* kType = "mm_GuessMarks";
}

void mm_GuessMarks::onEnable() {
    if (!m_PawnManager)
        return logWiringError(*this, kType, "m_PawnManager is not set");
    if (!m_PawnManager->currentGuessIndex)
        return logWiringError(*this, kType, "m_PawnManager's currentGuessIndex is not set");
    // Listens to the index and not to the type, because the type may change several times for one
    // column while the index is set once, after the type is final.
    listening_.listen(&m_PawnManager->currentGuessIndex->onChange, this, &mm_GuessMarks::ShowMark);
}

std::vector<engine::Image*> mm_GuessMarks::marksOfRow(int row) const {
    std::vector<engine::Image*> marks;
    if (row < 0 || row >= static_cast<int>(markRowList.size()))
        return marks;
    engine::SceneObject* holder = markRowList[row].get();
    if (!holder)
        return marks;
    // A child without an Image takes up no column: with image, plain object, image, the second
    // image is column 1.
    for (engine::Transform* child : holder->transform().children())
        if (auto* image = child->object().getComponent<engine::Image>())
            marks.push_back(image);
    return marks;
}

void mm_GuessMarks::ShowMark() {
    if (!m_PawnManager || !m_PawnManager->currentGuessIndex || !m_PawnManager->currentGuessType)
        return logWiringError(
            *this, kType, "m_PawnManager or its currentGuessIndex or currentGuessType is not set");
    // Still the row being checked, since the manager scores it before NextRow moves the index.
    const int row = m_PawnManager->currentRowIndex;
    const int column = m_PawnManager->currentGuessIndex->Value();
    const int kind = m_PawnManager->currentGuessType->Value();
    std::vector<engine::Image*> marks = marksOfRow(row);
    // A row out of range or a holder that is not set gives an empty list, so those cases end here
    // too.
    if (column < 0 || column >= static_cast<int>(marks.size()))
        return logWiringError(*this, kType,
                              engine::cat("row ", row, " has no mark for column ", column, " (",
                                          marks.size(), " marks)"));
    if (kind < 0 || kind >= static_cast<int>(markColors.size()))
        return logWiringError(*this, kType,
                              engine::cat("markColors has no colour for mark ", kind, " (",
                                          markColors.size(), " colours)"));
    marks[column]->color = markColors[kind];
    marks[column]->setEnabled(true);
}

// Disables the images but keeps their colours; ShowMark sets a new colour before it enables one
// again. Rows without a holder are passed over without an error.
void mm_GuessMarks::HideMarks() {
    for (int row = 0; row < static_cast<int>(markRowList.size()); ++row)
        for (engine::Image* mark : marksOfRow(row))
            mark->setEnabled(false);
}

} // namespace game

ROOMQUEST_REGISTER(game::mm_GuessMarks, "mm_GuessMarks") {
    using G = game::mm_GuessMarks;
    t.field("m_PawnManager", &G::m_PawnManager).required("the row's marks are not shown");
    t.field("markRowList", &G::markRowList);
    t.field("markColors", &G::markColors);
    t.op("ShowMark", &G::ShowMark);
    t.op("HideMarks", &G::HideMarks);
}
