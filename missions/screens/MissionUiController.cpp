/*
 * Copies the current mission's record into the page widgets when the mission manager raises its
 * start event. Enabling subscribes to the manager's events and disabling unsubscribes, so the
 * pages follow the missions only while the component is enabled. The start handler takes the
 * manager's current mission, keeps it in missionData and writes texts and sprites through the put
 * helpers; the answers are handled apart because their number varies. The target picture has its
 * own operation and is not touched by the start handler.
 */
#include "missions/screens/MissionUiController.h"

#include "engine/content/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/WiringError.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"

namespace game {

namespace {

// Writes empty text as well, so a field the new mission leaves blank does not keep the previous
// mission's words.
void put(const engine::Ref<engine::Text>& widget, const std::string& text) {
    if (engine::Text* t = widget.get())
        t->setText(text);
}

// A null sprite is assigned too, replacing the previous mission's picture.
void put(const engine::Ref<engine::Image>& widget, engine::Sprite* sprite) {
    if (engine::Image* i = widget.get())
        i->sprite = sprite;
}

// The object an answer text stands in (its parent), or the text's own object.
engine::SceneObject& answerHolder(engine::Text& text) {
    // Hiding the parent hides everything under it along with the text; two answer texts under one
    // parent would be shown and hidden together.
    engine::Transform* parent = text.transform().parent();
    return parent ? parent->object() : text.object();
}

} // namespace

void MissionUiController::onEnable() {
    if (!m_MissionManager) {
        logWiringError(*this, "MissionUiController", "m_MissionManager is not set");
        return;
    }
    if (GameEvent* e = m_MissionManager->onMissionStart)
        e->RegisterDelegate(this, &MissionUiController::OnMissionStart);
    else
        // Nothing would ever fill the pages: say so where the event is missing.
        logFieldError(world(), *m_MissionManager, "MissionManager", "onMissionStart",
                      engine::cat("onMissionStart is not set: MissionUiController '",
                                  object().name(),
                                  "' fills the mission pages' texts (MissionText, QuestionText, "
                                  "the answers...) when it is raised, so they stay as the scene "
                                  "wrote them"));
    // The two events below are optional: their handlers do nothing here, so an unset one goes
    // unreported.
    if (GameEvent* e = m_MissionManager->onStartGame)
        e->RegisterDelegate(this, &MissionUiController::OnStartGame);
    if (GameEvent* e = m_MissionManager->onExitGame)
        e->RegisterDelegate(this, &MissionUiController::OnExitGame);
}

// Mirrors onEnable with the same object and method pairs. The manager and its event pointers must
// still be those seen by onEnable, or the registration stays on the old event.
void MissionUiController::onDisable() {
    if (!m_MissionManager)
        return;
    if (GameEvent* e = m_MissionManager->onMissionStart)
        e->UnRegisterDelegate(this, &MissionUiController::OnMissionStart);
    if (GameEvent* e = m_MissionManager->onStartGame)
        e->UnRegisterDelegate(this, &MissionUiController::OnStartGame);
    if (GameEvent* e = m_MissionManager->onExitGame)
        e->UnRegisterDelegate(this, &MissionUiController::OnExitGame);
}

void MissionUiController::showAnswers(const MissionData& mission) {
    // All answers are hidden first, so going from a mission with 4 answers to one with 2 leaves no
    // stale third and fourth.
    for (auto& widget : questionTextAnwserList)
        if (engine::Text* t = widget.get())
            answerHolder(*t).setActive(false);
    size_t widgets = questionTextAnwserList.size();
    // A page without an answer list shows the answers elsewhere.
    if (widgets == 0)
        return;
    for (size_t a = 0; a < mission.answersList.size(); ++a) {
        // With 4 answers and 3 widgets, answers 0 to 2 have been handled when a reaches 3; the
        // error is logged once and the loop ends.
        if (a >= widgets) {
            world().log().error(
                engine::cat("MissionUiController '", object().name(), "': mission ", mission.name(),
                            " has ", mission.answersList.size(), " answers for ", widgets,
                            " answer widgets; the answers from ", a, " on are not shown"));
            return;
        }
        engine::Text* t = questionTextAnwserList[a].get();
        // An unset slot still uses up its index: the next answer goes to the next widget instead
        // of shifting back.
        if (!t)
            continue;
        answerHolder(*t).setActive(true);
        t->setText(mission.answersList[a]);
    }
}

// Expects the manager to have set currentMissionData before it raises the event, since everything
// shown is read from there.
void MissionUiController::OnMissionStart() {
    if (!m_MissionManager) {
        logWiringError(*this, "MissionUiController",
                       "m_MissionManager is not set (OnMissionStart)");
        return;
    }
    missionData = m_MissionManager->currentMissionData;
    // missionData has already been overwritten with null at this point, while the widgets keep the
    // texts of the last mission shown.
    if (!missionData) {
        world().log().error(engine::cat("MissionUiController '", object().name(),
                                        "': the mission manager has no current mission"));
        return;
    }
    const MissionData& m = *missionData;
    put(questionTextQuestion, m.questionTextDescription);
    put(questionTextQuestion_mainboard, m.questionTextDescription);
    showAnswers(m);

    put(fileImageAvatar, m.fileImageAvatar);
    put(fileTextDescription, m.fileTextDescription);
    put(MissionText, m.MissionText);
    put(QuestionText, m.QuestionText);
    put(QuestionText_filePage, m.QuestionText);
    // The same sprite goes to the button image and the page image, here and for the three tools,
    // so the two stay alike.
    put(gameButtonImage, m.gameImageAvatar);
    put(gameImageAvatar, m.gameImageAvatar);
    put(gameTextTitle, m.gameTextTitle);
    put(gameTextDescription, m.gameTextDescription);
    put(tool01ButtonImage, m.tool01ImageAvatar);
    put(tool01ImageAvatar, m.tool01ImageAvatar);
    put(tool01TextTitle, m.tool01TextTitle);
    put(tool01TextDescription, m.tool01TextDescription);
    put(tool02ButtonImage, m.tool02ImageAvatar);
    put(tool02ImageAvatar, m.tool02ImageAvatar);
    put(tool02TextTitle, m.tool02TextTitle);
    put(tool02TextDescription, m.tool02TextDescription);
    put(tool03ButtonImage, m.tool03ImageAvatar);
    put(tool03ImageAvatar, m.tool03ImageAvatar);
    put(tool03TextTitle, m.tool03TextTitle);
    put(tool03TextDescription, m.tool03TextDescription);
    put(clue01TextTitle, m.clue01TextTitle);
    put(clue01TextDescription, m.clue01TextDescription);

    // Each mission begins with the confirm button off; nothing in this class switches it on again.
    if (engine::Button* b = questionConfirmAnswerButton.get())
        b->setInteractable(false);
}

// Reads the manager directly and not missionData, which still holds the previous mission until
// OnMissionStart has run, so the target can be shown before the mission starts.
void MissionUiController::UpdateTargetToStartMission() {
    MissionData* current = m_MissionManager ? m_MissionManager->currentMissionData : nullptr;
    if (!current) {
        world().log().error(engine::cat("MissionUiController '", object().name(),
                                        "': no current mission (UpdateTargetToStartMission)"));
        return;
    }
    put(targetToStartMission, current->targetToStartMission);
}

} // namespace game

ROOMQUEST_REGISTER(game::MissionUiController, "MissionUiController") {
    using M = game::MissionUiController;
    t.field("missionData", &M::missionData);
    // Without the manager, onEnable subscribes to nothing and no mission start reaches the pages.
    t.field("m_MissionManager", &M::m_MissionManager).required("the mission pages show nothing");
    t.field("questionTextQuestion", &M::questionTextQuestion);
    t.field("questionTextQuestion_mainboard", &M::questionTextQuestion_mainboard);
    t.field("questionTextAnwserList", &M::questionTextAnwserList);
    t.field("questionConfirmAnswerButton", &M::questionConfirmAnswerButton);
    t.field("targetToStartMission", &M::targetToStartMission);
    t.field("fileImageAvatar", &M::fileImageAvatar);
    t.field("fileTextDescription", &M::fileTextDescription);
    t.field("MissionText", &M::MissionText);
    t.field("QuestionText", &M::QuestionText);
    t.field("QuestionText_filePage", &M::QuestionText_filePage);
    t.field("gameButtonImage", &M::gameButtonImage);
    t.field("gameImageAvatar", &M::gameImageAvatar);
    t.field("gameTextTitle", &M::gameTextTitle);
    t.field("gameTextDescription", &M::gameTextDescription);
    t.field("tool01ButtonImage", &M::tool01ButtonImage);
    t.field("tool01ImageAvatar", &M::tool01ImageAvatar);
    t.field("tool01TextTitle", &M::tool01TextTitle);
    t.field("tool01TextDescription", &M::tool01TextDescription);
    t.field("tool02ButtonImage", &M::tool02ButtonImage);
    t.field("tool02ImageAvatar", &M::tool02ImageAvatar);
    t.field("tool02TextTitle", &M::tool02TextTitle);
    t.field("tool02TextDescription", &M::tool02TextDescription);
    t.field("tool03ButtonImage", &M::tool03ButtonImage);
    t.field("tool03ImageAvatar", &M::tool03ImageAvatar);
    t.field("tool03TextTitle", &M::tool03TextTitle);
    t.field("tool03TextDescription", &M::tool03TextDescription);
    t.field("clue01Button", &M::clue01Button);
    t.field("clue01TextTitle", &M::clue01TextTitle);
    t.field("clue01TextDescription", &M::clue01TextDescription);
    t.field("debriefWin", &M::debriefWin);
    t.field("debriefLoose", &M::debriefLoose);
    // onEnable also subscribes the first three to events; UpdateTargetToStartMission is not among
    // them and has to be invoked separately.
    t.op("OnMissionStart", &M::OnMissionStart);
    t.op("OnStartGame", &M::OnStartGame);
    t.op("OnExitGame", &M::OnExitGame);
    t.op("UpdateTargetToStartMission", &M::UpdateTargetToStartMission);
}
