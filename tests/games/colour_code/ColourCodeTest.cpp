/*
 * Plays a board of three rows and four columns in simulated time and checks the feedback rule, the
 * passage from row to row, the timer, the drawn marks and the error lines for a board wired
 * wrongly. A test may first alter the manager or the board, then calls begin, with or without a
 * code of its own, and where the timer or the row flow matters goes on through
 * controller->StartGame before it plays rows and advances the clock. The marks and the log gather
 * over a whole test, so they are cleared where one step has to be judged alone.
 */
#include "tests/games/colour_code/ColourCodeFixture.h"

#include "games/colour_code/mm_GuessMarks.h"

#include <set>

namespace test {
namespace {

using game::mm_PawnManager;

// Adds nothing to the shared board; it only gives the tests below their own suite name.
class ColourCode : public ColourCodeBoard {};

// ---- the feedback rule ----

struct FeedbackCase {
    const char* what;
    Row4 code, guess;
    // One entry per column: 2 for the right colour in the right column, 1 for a colour the code
    // holds in another column, 0 for a colour it does not hold.
    std::vector<int> marks;
    // The expected return value of UpdateGessIndicator, true only when all four columns earn a 2.
    bool solved;
};

// Code O R R B against guess R R Y O: the first red is in the code but not in column 0, so 1; the
// second is in place, so 2; yellow is nowhere, so 0; orange sits in another column, so 1. A match
// does not use up a colour of the code: with R B B B hidden, the guess R R R R still earns 1 for
// each of its last three reds.
TEST_F(ColourCode, EveryColumnGetsItsMark) {
    const FeedbackCase cases[] = {
        {"a repeated colour in code and guess", {O, R, R, B}, {R, R, Y, O}, {1, 2, 0, 1}, false},
        {"one red in the code, two misplaced in the guess",
         {O, R, B, B},
         {R, O, R, Y},
         {1, 1, 1, 0},
         false},
        {"a guess of one colour is not counted off",
         {R, B, B, B},
         {R, R, R, R},
         {2, 1, 1, 1},
         false},
        {"nothing in common", {O, O, R, R}, {B, Y, Y, B}, {0, 0, 0, 0}, false},
        {"the code itself", {Y, B, O, Y}, {Y, B, O, Y}, {2, 2, 2, 2}, true},
    };
    // One start serves all cases, because each case then puts its own code and guess over whatever
    // was drawn.
    begin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setCode(c.code);
        fill(c.guess);
        // The marks are compared only for a full row, so the test ends here if four pawns are not
        // in place.
        ASSERT_TRUE(manager->CanCheck());
        // The list grows with every check; without this a case would also see the marks of the
        // cases before it.
        marks.clear();
        EXPECT_EQ(manager->UpdateGessIndicator(), c.solved);
        EXPECT_EQ(marks, c.marks);
    }
}

// Setting a variable notifies its listeners even when the value stays the same, as the repeated
// "type 0" and "type 1" entries show. A listener on the index can therefore read the type and find
// the finished mark of that column.
TEST_F(ColourCode, EveryStepOfAColumnNotifiesAndTheIndexComesLast) {
    begin({O, R, R, B});
    fill({Y, R, Y, Y});
    manager->CanCheck();
    std::vector<std::string> sets;
    // Both listeners are added after the setup, so the list holds only what UpdateGessIndicator
    // sets.
    manager->currentGuessType->onChange.add(
        [&] { sets.push_back("type " + std::to_string(manager->currentGuessType->Value())); });
    manager->currentGuessIndex->onChange.add(
        [&] { sets.push_back("index " + std::to_string(manager->currentGuessIndex->Value())); });
    manager->UpdateGessIndicator();
    // Column 1 (red): reset, once per red of the code, then in place; the other columns
    // only reset.
    EXPECT_EQ(sets,
              (std::vector<std::string>{"type 0", "index 0", "type 0", "type 1", "type 1", "type 2",
                                        "index 1", "type 0", "index 2", "type 0", "index 3"}));
}

// ---- start, rows, checks ----

TEST_F(ColourCode, StartPreparesTheBoardAndDrawsTheCodeFromTheFourColours) {
    // A leftover row index, so that the zero below proves the start resets it.
    manager->currentRowIndex = 5;
    begin();
    EXPECT_EQ(manager->currentRowIndex, 0);
    EXPECT_EQ(manager->CurrentRowIndex->Value(), 0);
    EXPECT_EQ(manager->rowList.size(), 3u);
    ASSERT_EQ(manager->currentPawnCellList.size(), 4u);
    EXPECT_EQ(manager->currentPawnCellList[0].get(), cell(0, 0));
    EXPECT_EQ(manager->currentPawnList.size(), 4u);
    EXPECT_FALSE(manager->canDrag->Value());
    EXPECT_FALSE(manager->canCheck->Value());
    EXPECT_FALSE(manager->isAnswerShow->Value());
    // Colours may repeat, every one of the four turns up, and each pawn shows its own.
    std::set<int> seen;
    // Fifty draws of four pawns make 200 picks; if the draw is even, a colour failing to turn up
    // among them is practically impossible, so the test does not depend on a seed.
    for (int i = 0; i < 50; ++i) {
        manager->SetRandomPawnToFind();
        for (auto& pawn : manager->pawnToFindList) {
            seen.insert(static_cast<int>(pawn->type));
            EXPECT_EQ(pawn->myImage->color, manager->colorsPawn[static_cast<int>(pawn->type)]);
        }
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(ColourCode, TheSameSeedDrawsTheSameCode) {
    // Seeds right before the draw, so the code depends on the seed alone and not on what was drawn
    // earlier. This also makes the order in which the two calls inside one EXPECT run unimportant.
    auto drawn = [this](uint64_t seed) {
        world.random().seed(seed);
        manager->SetRandomPawnToFind();
        return manager->CodeText();
    };
    begin();
    EXPECT_EQ(drawn(7), drawn(7));
    EXPECT_NE(drawn(7), drawn(8)); // these two seeds draw different codes
}

TEST_F(ColourCode, DraggedPawnsFillTheRowAndOpenTheCheck) {
    begin({O, R, B, Y});
    controller->StartGame();
    for (int c = 0; c < 4; ++c) {
        // Looked at before each drop, with 0, 1, 2 and 3 pawns in the row: the check must stay
        // closed until the fourth lands.
        EXPECT_FALSE(manager->canCheck->Value());
        // The pawn types count O, R, B, Y from 0, so dropping type c into column c builds exactly
        // the hidden code, and the check at the end wins.
        drag(paletteAt(static_cast<Pawn>(c)), cellAt(0, c));
    }
    EXPECT_TRUE(manager->canCheck->Value());
    EXPECT_EQ(manager->currentPawnList[2]->type, B);
    // The palette refilled itself: each source still offers its colour.
    for (int t = 0; t < 4; ++t) {
        // Starts at null for every colour, so a palette cell that is missing fails the assertion
        // below instead of passing on the cell found for the colour before.
        auto* source = static_cast<engine::DragAndDropCell*>(nullptr);
        // The palette cell is told from the cells of the rows by unlimitedSource, and from the
        // other palette cells by its position.
        for (auto* c : engine::DragAndDropCell::cellsBelow(*canvasObject))
            if (c->unlimitedSource &&
                c->transform().position().xy() == paletteAt(static_cast<Pawn>(t)))
                source = c;
        ASSERT_TRUE(source && source->item());
        EXPECT_EQ(source->item()->getComponent<game::mm_PawnController>()->type,
                  static_cast<Pawn>(t));
    }
    controller->Check();
    EXPECT_EQ(wins, 1);
}

TEST_F(ColourCode, AnUnsolvedRowShowsItsMarksThenTheNextRowOpensASecondLater) {
    begin({O, R, R, B});
    controller->StartGame();
    EXPECT_TRUE(manager->canDrag->Value());
    play({R, R, Y, O});
    EXPECT_EQ(marks, (std::vector<int>{1, 2, 0, 1}));
    // Dragging and checking are both closed during the pause, so the row cannot be changed or
    // judged a second time while its marks are on show.
    EXPECT_FALSE(manager->canDrag->Value());
    EXPECT_FALSE(manager->canCheck->Value());
    for (auto* item : engine::DragAndDropItem::itemsBelow(*controller->rowList[0].get()))
        EXPECT_FALSE(item->enabled()); // the checked row stays as it is
    // 0.9 s and then 1.1 s after the check: the two steps stand on either side of the one-second
    // pause.
    advance(0.9);
    EXPECT_EQ(manager->currentRowIndex, 0);
    advance(0.2);
    EXPECT_EQ(manager->currentRowIndex, 1);
    EXPECT_EQ(manager->CurrentRowIndex->Value(), 1);
    EXPECT_TRUE(manager->canDrag->Value());
    ASSERT_EQ(manager->currentPawnCellList.size(), 4u);
    EXPECT_EQ(manager->currentPawnCellList[0].get(), cell(1, 0));
    EXPECT_EQ(wins + losses, 0);
    // Pressed again before anything is dropped: refused.
    marks.clear();
    controller->Check();
    EXPECT_TRUE(marks.empty());
}

TEST_F(ColourCode, ARowThatIsNotFullIsNotChecked) {
    begin({O, R, R, B});
    controller->StartGame();
    fill({R, R, Y});
    EXPECT_FALSE(manager->canCheck->Value());
    controller->Check();
    EXPECT_TRUE(marks.empty());
    // A refused check does not start the pause, so the player can go on filling the row.
    EXPECT_TRUE(manager->canDrag->Value());

    // Full, then a pawn leaves the row before the press: the check looks again.
    fill({O, R, R, Y});
    EXPECT_TRUE(manager->canCheck->Value());
    world.destroyImmediate(&cell(0, 3)->item()->object());
    controller->Check();
    EXPECT_TRUE(marks.empty());
    // The refused press also closes the check again, while dragging stays open so that the gap can
    // be filled.
    EXPECT_FALSE(manager->canCheck->Value());
    EXPECT_TRUE(manager->canDrag->Value());
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(ColourCode, TheCodeFoundWinsAtOnceAndStopsTheTimer) {
    begin({Y, B, O, Y});
    controller->StartGame();
    play({Y, B, O, Y});
    EXPECT_EQ(wins, 1);
    // The mission's state is 1 after a win and -1 after a loss.
    EXPECT_EQ(mission->gameState->Value(), 1);
    EXPECT_TRUE(manager->isAnswerShow->Value());
    EXPECT_TRUE(log.contains("the code YELLOW BLUE ORANGE YELLOW was found"));
    // Well past the board's 60 seconds, so a timer still running would have added a loss.
    advance(100);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(manager->currentRowIndex, 0);
    // The game is over: a later press changes nothing.
    controller->Check();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(ColourCode, TheLastRowUnsolvedLosesASecondLater) {
    begin({O, R, R, B});
    controller->StartGame();
    for (int r = 0; r < 3; ++r) {
        // Four blues against O R R B give 1 1 1 2, which leaves the row unsolved each time.
        play({B, B, B, B});
        advance(1.1);
    }
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(mission->gameState->Value(), -1);
    EXPECT_TRUE(manager->isAnswerShow->Value());
    EXPECT_TRUE(manager->canDrag->Value()); // set back after the loss, as after every row
    // One past the last row, whose index is 2.
    EXPECT_EQ(manager->currentRowIndex, 3);
    // No current row is left: drops and checks find nothing to do, and the timer has
    // stopped.
    EXPECT_FALSE(manager->CanCheck());
    controller->Check();
    advance(100);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(ColourCode, TheTimeRunsOutSecondsAfterTheStartTheFirstCountingAtOnce) {
    // With a limit of 3, seconds are counted at 0, 1 and 2 s, showing 2, 1 and 0 left, and the
    // tick at 3 s finds none left and loses. The limit has to be in place before StartGame, which
    // already counts the first second.
    manager->timeSecoundLimit = 3;
    begin({O, R, R, B});
    controller->StartGame();
    EXPECT_EQ(time->text, "2 Sec");
    EXPECT_EQ(moves->text, "1 / 3");
    // The extra hundredth keeps every later look just behind a tick instead of exactly on it.
    advance(1.01);
    EXPECT_EQ(time->text, "1 Sec");
    advance(1);
    EXPECT_EQ(time->text, "0 Sec");
    EXPECT_EQ(losses, 0);
    advance(1);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(mission->gameState->Value(), -1);
    // The loss sets the count back to zero.
    EXPECT_EQ(manager->timeSecondSpend, 0);
    EXPECT_FALSE(manager->isAnswerShow->Value()); // a time-out keeps the code hidden
    EXPECT_FALSE(manager->canDrag->Value());
    // A full row pressed after the time-out is no win.
    fill({O, R, R, B});
    controller->Check();
    EXPECT_EQ(wins, 0);
    EXPECT_TRUE(marks.empty());
}

TEST_F(ColourCode, ATimeOutDuringThePauseDropsThePendingNextRow) {
    manager->timeSecoundLimit = 3;
    begin({O, R, R, B});
    controller->StartGame();
    // The row is checked at 2.5 s, so the next one is due at 3.5 s, but the time runs out at 3 s.
    // The loss has to cancel the waiting step, or it would open row 1 and dragging on a finished
    // game.
    advance(2.5);
    play({B, B, B, B});
    advance(1);
    EXPECT_EQ(losses, 1);
    advance(2);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(manager->currentRowIndex, 0); // the continuation never ran
    EXPECT_FALSE(manager->canDrag->Value());
}

TEST_F(ColourCode, DisablingTheControllerStopsThePauseAndTheTimer) {
    manager->timeSecoundLimit = 3;
    begin({O, R, R, B});
    controller->StartGame();
    play({B, B, B, B});
    board->setActive(false);
    // Five seconds would be enough for both the one-second pause and the three-second limit, so
    // neither went on while the board was inactive.
    advance(5);
    EXPECT_EQ(manager->currentRowIndex, 0);
    EXPECT_EQ(losses, 0);
}

TEST_F(ColourCode, ABoardShownAgainGoesOnWhereItStopped) {
    begin({O, R, R, B});
    controller->StartGame();
    play({B, B, B, B});
    board->setActive(false); // closed during the pause
    advance(5);
    // Read after the hidden stretch, so the comparisons below count only the seconds since the
    // board came back.
    const int spent = manager->timeSecondSpend;
    board->setActive(true);
    advance(1.1);
    EXPECT_EQ(manager->currentRowIndex, 1);
    EXPECT_TRUE(manager->canDrag->Value());
    // One tick in 1.1 s: coming back does not count a second at once, as a start does; that would
    // give two here.
    EXPECT_EQ(manager->timeSecondSpend, spent + 1);
    advance(2);
    EXPECT_EQ(manager->timeSecondSpend, spent + 3);
    play({O, R, R, B});
    EXPECT_EQ(wins, 1);
}

TEST_F(ColourCode, AGameLeftMidwayHasNoResultAndReplaysOnEmptyRows) {
    begin({O, R, R, B});
    controller->StartGame();
    play({R, R, Y, O});
    // Half a second into the pause, so both the pause and the timer are running when the game is
    // left.
    advance(0.5); // the next row is due
    controller->QuitGame();
    // No routine may survive the exit: the timer would bring a loss later, and the pause would
    // move a board that nobody plays.
    EXPECT_EQ(controller->routineCount(), 0u);
    EXPECT_FALSE(manager->canDrag->Value());
    advance(200);
    EXPECT_EQ(wins + losses, 0);
    EXPECT_EQ(manager->currentRowIndex, 0);

    controller->StartGame();
    EXPECT_TRUE(engine::DragAndDropItem::itemsBelow(*controller->rowList[0].get()).empty());
    EXPECT_EQ(manager->currentRowIndex, 0);
    EXPECT_TRUE(manager->canDrag->Value());
    // The new game counts from zero; the 1 is the second counted at once by the start.
    EXPECT_EQ(manager->timeSecondSpend, 1);
    // Set after the restart, so the win does not depend on which code the new game holds.
    setCode({Y, B, O, Y});
    play({Y, B, O, Y});
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(ColourCode, TheRowCounterShowsTheRowOfTheRowsOnEachTick) {
    begin({O, R, R, B});
    controller->StartGame();
    EXPECT_EQ(moves->text, "1 / 3");
    EXPECT_EQ(time->text, "59 Sec");
    play({B, B, B, B});
    advance(1.1);
    play({B, B, B, B});
    advance(1.1);
    EXPECT_EQ(manager->currentRowIndex, 2);
    // The second row was checked at 1.1 s and the third opened at about 2.1 s, just after the tick
    // at 2 s had written the text; the tick at 3 s brings it up to date.
    EXPECT_EQ(moves->text, "2 / 3"); // until the next tick
    advance(1);
    EXPECT_EQ(moves->text, "3 / 3");
    // A second start keeps one timer: one second a second.
    const int spent = manager->timeSecondSpend;
    controller->StartGame();
    advance(2.05);
    // The start counts one second at once and two more follow in 2.05 s. A first timer left
    // running would have added two of its own.
    EXPECT_EQ(manager->timeSecondSpend, spent + 3);
}

// ---- marks ----

TEST_F(ColourCode, MarksShowOnTheCurrentRowInTheColourOfTheirKind) {
    // Holders for the first two rows only; the third row is left without marks for the error case
    // at the end.
    engine::SceneObject* holder[2];
    for (int r = 0; r < 2; ++r) {
        holder[r] = world.createObject("Marks", &canvasObject->transform());
        // The marks start disabled, so finding them enabled later proves that a check showed them.
        for (int c = 0; c < 4; ++c)
            box("Mark", {700.0f + 30 * c, 800.0f - 100 * r}, {20, 20}, holder[r])
                ->getComponent<engine::Image>()
                ->setEnabled(false);
    }
    auto* shown = board->addComponent<game::mm_GuessMarks>();
    shown->m_PawnManager = manager;
    shown->markRowList = {holder[0], holder[1]};
    const engine::Color absent{0.2f, 0.2f, 0.2f, 1}, present = engine::Color::white(),
                                                     placed{0.9f, 0.1f, 0.1f, 1};
    // Indexed by the mark itself: 0 absent, 1 present, 2 placed.
    shown->markColors = {absent, present, placed};
    shown->onEnable(); // wired after it was enabled
    // Drops whatever was logged before the wiring was complete, so the error count further down
    // covers only the game.
    log.clear();
    begin({O, R, R, B});
    controller->StartGame();
    play({R, R, Y, O});
    advance(1.1);
    // Against O R R B this row earns 2 1 1 2: orange and the last blue are in place, the two
    // middle blues are only in the code.
    play({O, B, B, B});

    auto images = [&](int r) { return shown->marksOfRow(r); };
    const engine::Color first[] = {present, placed, absent, present};
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(images(0)[c]->enabled());
        EXPECT_EQ(images(0)[c]->color, first[c]);
    }
    EXPECT_EQ(images(1)[0]->color, placed);
    EXPECT_EQ(images(1)[1]->color, present);
    EXPECT_EQ(images(1)[3]->color, placed);
    shown->HideMarks();
    EXPECT_FALSE(images(0)[1]->enabled());
    EXPECT_EQ(log.errorCount(), 0u);

    // Marks past what the board holds are wiring errors, not a crash.
    manager->currentRowIndex = 2;
    // Setting the index is what makes the component draw, so this asks for a mark in row 2, which
    // has no holder.
    manager->currentGuessIndex->SetValue(0);
    EXPECT_TRUE(log.containsError("mm_GuessMarks 'Board': row 2 has no mark for column 0"));
    manager->currentRowIndex = 0;
    // One past the last colour; the row is put back to 0 first, so the colour is the only thing
    // missing.
    manager->currentGuessType->Value(3);
    manager->currentGuessIndex->SetValue(0);
    EXPECT_TRUE(log.containsError("markColors has no colour for mark 3"));
}

// ---- a board authored wrong ----

TEST_F(ColourCode, ARowWithTooFewCellsIsNamedAndNeverChecked) {
    // Taken away before begin, which is where the cells of the rows are counted.
    world.destroyImmediate(&cell(0, 3)->object());
    begin({O, R, R, B});
    EXPECT_TRUE(log.containsError("mm_PawnManager 'mm_PawnManager': row 'Row 1' has 3 drop "
                                  "cells, 4 wanted (collumCount)"));
    controller->StartGame();
    fill({O, R, R});
    // Every cell the row has is full, yet the check stays closed, because the count wanted is four
    // and not the number of cells found.
    EXPECT_FALSE(manager->canCheck->Value());
    // Called straight, the rule counts the missing column as a wrong one.
    EXPECT_FALSE(manager->UpdateGessIndicator());
    EXPECT_TRUE(log.containsError("1 columns of the current row hold no pawn"));
}

TEST_F(ColourCode, AShortCodeOrTooFewColoursAreNamedAndCountAsNoMatch) {
    // Leaves blue and yellow, types 2 and 3, without a colour.
    manager->colorsPawn.resize(2);
    begin();
    EXPECT_TRUE(log.containsError("colorsPawn has no colour for pawn type"));
    manager->colorsPawn = {kOrange, kRed, kBlue, kYellow};
    setCode({O, R, R, B});
    // The code becomes O R R. The blue guessed in the last column then matches nothing in it,
    // hence the marks 2 2 2 0.
    manager->pawnToFindList.pop_back();
    fill({O, R, R, B});
    manager->CanCheck();
    marks.clear();
    EXPECT_FALSE(manager->UpdateGessIndicator());
    EXPECT_EQ(marks, (std::vector<int>{2, 2, 2, 0}));
    EXPECT_TRUE(log.containsError("the hidden code has 3 pawns, 4 wanted (collumCount)"));
}

TEST_F(ColourCode, ABoardWithoutRowsIsNamedAndNothingBreaks) {
    controller->rowList.clear();
    begin();
    EXPECT_TRUE(log.containsError("the board has no rows (rowList is empty)"));
    controller->StartGame();
    controller->Check();
    EXPECT_FALSE(manager->CanCheck());
    // With no row to move on to, NextRow answers true.
    EXPECT_TRUE(manager->NextRow());

    // A row index beyond the board (set from outside) is refused with an error line.
    manager->currentRowIndex = 7;
    manager->UpdateCurrentPawnList();
    EXPECT_TRUE(log.containsError("row 7 is outside the board's 0 rows"));
    EXPECT_TRUE(manager->currentPawnCellList.empty());
}

} // namespace
} // namespace test
