/*
 * Checks that the texts, pictures and answers of the current mission reach the page widgets when
 * the mission manager starts a mission. The fixture builds a parameter manager, a mission manager
 * on top of it and a page with four answer widgets, then activates the page once everything is
 * wired. Tests change currentMissionData before StartMission, because the pages are filled at that
 * moment; the start target's picture has its own update call.
 */
#include "missions/screens/MissionUiController.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/missions/MissionsFixture.h"

namespace game::test {
namespace {

class MissionPages : public MissionsFixture {
protected:
    MissionPages() {
        params = makeParamManager();
        manager = makeMissionManager(params);
        // The parameters are initialised before the mission manager that was built on them; after
        // both calls currentMissionData is expected to be set.
        params->Init();
        manager->Init();
        page = world.createObject("Pages");
        page->setActive(false); // wired first, as a scene is
        ui = page->addComponent<MissionUiController>();
        ui->m_MissionManager = manager;
        for (int i = 0; i < 4; ++i) {
            // Each label sits in its own holder because the controller shows or hides an answer by
            // its parent object, not by the label.
            auto* holder = world.createObject("Answer " + std::to_string(i), &page->transform());
            // This local hides the helper text() inside the loop; the calls after the loop reach
            // the helper again.
            auto* text =
                world.createObject("Label", &holder->transform())->addComponent<engine::Text>();
            answers.push_back(text);
            ui->questionTextAnwserList.emplace_back(text);
        }
        ui->questionTextQuestion = text("Question");
        ui->QuestionText_filePage = text("File question");
        ui->tool02TextDescription = text("Tool 2");
        ui->clue01TextTitle = text("Clue");
        ui->gameButtonImage = image("Game button");
        ui->tool03ImageAvatar = image("Tool 3");
        ui->targetToStartMission = image("Start target");
        confirm = world.createObject("Confirm")->addComponent<engine::Button>();
        ui->questionConfirmAnswerButton = confirm;
        // Activated last, so the controller is first enabled with its manager and widgets in
        // place.
        page->setActive(true);
    }
    engine::Text* text(const std::string& name) {
        return world.createObject(name, &page->transform())->addComponent<engine::Text>();
    }
    engine::Image* image(const std::string& name) {
        return world.createObject(name, &page->transform())->addComponent<engine::Image>();
    }
    // Reads the holder's own active flag, so the state of the page does not matter. The index must
    // be from 0 to 3.
    bool answerShown(int i) const {
        return answers[static_cast<size_t>(i)]->transform().parent()->object().activeSelf();
    }

    ParamManager* params = nullptr;
    MissionManager* manager = nullptr;
    engine::SceneObject* page = nullptr;
    MissionUiController* ui = nullptr;
    std::vector<engine::Text*> answers;
    engine::Button* confirm = nullptr;
};

// Two answers for four widgets: the first two holders are shown and filled, the other two are
// hidden.
TEST_F(MissionPages, AMissionStartFillsThePagesAndShowsOneWidgetPerAnswer) {
    MissionData* m = manager->currentMissionData;
    ASSERT_NE(m, nullptr);
    m->questionTextDescription = "Quelle couleur ?";
    m->answersList = {"Rouge", "Bleu"};
    m->QuestionText = "Trouvez la couleur";
    m->tool02TextDescription = "Un outil";
    m->clue01TextTitle = "Indice";
    auto* gamePicture = make<engine::Sprite>("game.png");
    auto* toolPicture = make<engine::Sprite>("tool3.png");
    m->gameImageAvatar = gamePicture;
    m->tool03ImageAvatar = toolPicture;
    // Leftover text in a widget this mission does not need; it must not stay visible.
    answers[3]->setText("old");

    manager->StartMission();
    EXPECT_EQ(ui->missionData, m);
    EXPECT_EQ(ui->questionTextQuestion->text, "Quelle couleur ?");
    EXPECT_TRUE(answerShown(0));
    EXPECT_TRUE(answerShown(1));
    EXPECT_FALSE(answerShown(2));
    EXPECT_FALSE(answerShown(3));
    EXPECT_EQ(answers[0]->text, "Rouge");
    EXPECT_EQ(answers[1]->text, "Bleu");
    EXPECT_EQ(ui->QuestionText_filePage->text, "Trouvez la couleur");
    EXPECT_EQ(ui->tool02TextDescription->text, "Un outil");
    EXPECT_EQ(ui->clue01TextTitle->text, "Indice");
    EXPECT_EQ(ui->gameButtonImage->sprite, gamePicture);
    EXPECT_EQ(ui->tool03ImageAvatar->sprite, toolPicture);
    // Starting a mission leaves the confirm button disabled, as no answer has been picked yet.
    EXPECT_FALSE(confirm->interactable);
    // The start target's picture comes only when asked for, from the mission's room.
    EXPECT_EQ(ui->targetToStartMission->sprite, nullptr);
    auto* startPicture = make<engine::Sprite>("start.png");
    m->targetToStartMission = startPicture;
    // The picture was put into the mission after StartMission, so it can only arrive through this
    // call, which reads the mission data afresh.
    ui->UpdateTargetToStartMission();
    EXPECT_EQ(ui->targetToStartMission->sprite, startPicture);
    EXPECT_EQ(log.errorCount(), 0u);
}

// Surplus answers are an authoring error, not a crash: a to d fill the four widgets, e and f are
// left out, and the log gives both numbers.
TEST_F(MissionPages, MoreAnswersThanWidgetsShowWhatFitsAndSayWhatDoesNot) {
    manager->currentMissionData->answersList = {"a", "b", "c", "d", "e", "f"};
    manager->StartMission();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(answerShown(i));
    EXPECT_EQ(answers[3]->text, "d");
    EXPECT_TRUE(log.containsError("has 6 answers for 4 answer widgets"));
}

// The controller listens only while enabled, and a start it missed is not made up for when it is
// enabled again.
TEST_F(MissionPages, OnlyAnEnabledControllerFollowsTheMissions) {
    manager->currentMissionData->questionTextDescription = "Q1";
    ui->setEnabled(false);
    manager->StartMission();
    EXPECT_EQ(ui->questionTextQuestion->text, "");
    ui->setEnabled(true);
    // Starting and leaving the game are separate events from starting a mission, so the question
    // must still be empty after both.
    manager->StartGame();
    manager->ExitGame(); // no effect on the pages
    EXPECT_EQ(ui->questionTextQuestion->text, "");
    manager->StartMission();
    EXPECT_EQ(ui->questionTextQuestion->text, "Q1");
}

} // namespace
} // namespace game::test
