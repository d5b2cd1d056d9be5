#pragma once
// Shows the feedback marks of the colour-code board: each time the manager's
// currentGuessIndex is set, the mark of that column in the current row is shown in
// the colour of currentGuessType (markColors[0] absent, [1] present elsewhere, [2]
// right place). The marks of a row are the Images on the children of its holder in
// markRowList, in column order; they may start disabled, and showing one enables it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "framework/binders/ChangeSubscription.h"

#include <vector>

namespace engine {
class Image;
}

namespace game {

class mm_PawnManager;

class mm_GuessMarks : public engine::Component {
public:
    mm_PawnManager* m_PawnManager = nullptr;
    // One holder a row, first row first.
    std::vector<engine::Ref<engine::SceneObject>> markRowList;
    std::vector<engine::Color> markColors;

    // Shows the mark the manager's currentGuessIndex and currentGuessType name.
    void ShowMark();
    // Hides the marks of every row.
    void HideMarks();
    // The mark images of a row, in column order (empty when the row has none).
    std::vector<engine::Image*> marksOfRow(int row) const;

    void onEnable() override;
    void onDisable() override { listening_.stop(); }

private:
    ChangeSubscription<> listening_;
};

} // namespace game
