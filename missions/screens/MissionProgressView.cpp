/*
 * Turns the mission manager's records into texts, colours and button states by polling. Each
 * update collects the missions in play into a fresh vector for the sound, map and final-page
 * steps, while the debrief gets the manager's current mission. Map positions are indexes into that
 * vector, so a button, its label and the mission number agree. Two things survive between frames:
 * the answers already sounded and whether the missing manager was reported.
 */
#include "missions/screens/MissionProgressView.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/StringVariable.h"
#include "framework/variables/WiringError.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* kType = "MissionProgressView";

// Writes only a change, so that a text kept the same is not touched every frame.
void show(const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* t = ref.get(); t && t->text != value)
        t->setText(value);
}

void paint(const engine::Ref<engine::Text>& ref, engine::Color color) {
    if (engine::Text* t = ref.get())
        t->color = color;
}

// Falls back to the record's name, so a mission without MissionText can still be told apart in the
// summary.
std::string title(const MissionData& m) {
    return m.MissionText.empty() ? m.name() : m.MissionText;
}

} // namespace

std::string MissionProgressView::answerText(const MissionData& m, int answer) {
    // With 3 answers, 0 to 2 are valid; -1 or 3 gives the dash. The size is cast to int so that
    // both sides compare as signed.
    if (answer < 0 || answer >= static_cast<int>(m.answersList.size()))
        return "—";
    return m.answersList[static_cast<size_t>(answer)];
}

std::string MissionProgressView::buttonLabel(const MissionData& m, int index, bool current) {
    std::string label = engine::cat("Mission ", index + 1);
    // Done is tested before current, so an answered mission that is still current shows its mark
    // and not its room.
    if (m.missionDone)
        return label + (m.userAnswerIsCorrect ? "  ✓" : "  ✗");
    if (current && !m.room.empty())
        return label + "\n▶ " + m.room;
    return label;
}

void MissionProgressView::update() {
    if (!manager) {
        // update runs every frame; the flag keeps the error to a single line.
        if (!reportedNoManager_)
            logWiringError(*this, kType, "manager is not set");
        reportedNoManager_ = true;
        return;
    }
    // The play-through: the manager's list up to the facilitator's mission count.
    std::vector<MissionData*> missions;
    // A negative limit is raised to 0 before the cast, which would otherwise wrap it to a huge
    // size_t. With 5 records, a limit of 3 gives 3, 8 gives 5 and -1 gives 0; without a limit
    // variable the whole list is in play.
    size_t count = manager->missionDataList.size();
    if (manager->maxMissionLimitInt)
        count =
            std::min(count, static_cast<size_t>(std::max(0, manager->maxMissionLimitInt->Value())));
    // Null records are dropped but still use up the limit: a limit of 3 with a null second entry
    // leaves two missions, numbered 1 and 2.
    for (size_t i = 0; i < count; ++i)
        if (MissionData* m = manager->missionDataList[i])
            missions.push_back(m);
    soundAnswers(missions);
    showMap(missions, manager->currentMissionData);
    showDebrief(manager->currentMissionData);
    showFinal(missions);
}

void MissionProgressView::soundAnswers(const std::vector<MissionData*>& missions) {
    for (const MissionData* m : missions) {
        if (!m->missionDone || std::find(answered_.begin(), answered_.end(), m) != answered_.end())
            continue;
        // Recorded before the sound is looked up, so a mission whose sound is unset is not tried
        // again on later frames.
        answered_.push_back(m);
        if (engine::AudioSource* sound = (m->userAnswerIsCorrect ? rightSound : wrongSound).get())
            sound->play();
    }
}

void MissionProgressView::showMap(const std::vector<MissionData*>& missions,
                                  const MissionData* current) {
    for (size_t i = 0; i < missionButtons.size(); ++i) {
        engine::Button* button = missionButtons[i].get();
        if (!button)
            continue;
        const bool inPlay = i < missions.size();
        if (button->object().activeSelf() != inPlay)
            button->object().setActive(inPlay);
        // Must come before the lookup below, since i is past the end of missions here.
        if (!inPlay)
            continue;
        const MissionData& m = *missions[i];
        // Compared by address, so current has to point to the same record that the manager's list
        // holds.
        const bool isCurrent = &m == current;
        // Done ones keep the colour of their answer (given by the manager); the ones to
        // come wait for their turn: only the current mission can be chosen.
        if (!m.missionDone && button->interactable != isCurrent)
            button->setInteractable(isCurrent);
        if (i < missionLabels.size())
            show(missionLabels[i], buttonLabel(m, static_cast<int>(i), isCurrent));
    }
    std::string step;
    if (current && !current->missionStarted && !current->missionDone)
        step = "Scannez la cible " + startTargetLabel +
               (current->room.empty() ? std::string() : " — " + current->room);
    show(nextStepText, step);
}

void MissionProgressView::showDebrief(const MissionData* m) {
    if (!m || !m->missionDone) {
        show(debriefAnswerText, "");
        show(debriefRightText, "");
        return;
    }
    show(debriefAnswerText, "Votre réponse : " + answerText(*m, m->userAnswer));
    paint(debriefAnswerText, m->userAnswerIsCorrect ? rightColor : wrongColor);
    show(debriefRightText, "Bonne réponse : " + answerText(*m, m->correctAnswer));
    paint(debriefRightText, rightColor);
}

// Undone missions count in the total and get a dot: of 3 missions, two done and one of them right,
// the score reads 1 / 3.
void MissionProgressView::showFinal(const std::vector<MissionData*>& missions) {
    int right = 0;
    std::string lines;
    for (const MissionData* m : missions) {
        if (m->missionDone && m->userAnswerIsCorrect)
            ++right;
        const char* mark = !m->missionDone ? "·" : m->userAnswerIsCorrect ? "✓" : "✗";
        lines += (lines.empty() ? "" : "\n") + std::string(mark) + " " + title(*m) + " : " +
                 answerText(*m, m->userAnswer);
    }
    show(scoreText, engine::cat("Score : ", right, " / ", missions.size()));
    show(summaryText, lines);
}

} // namespace game

ROOMQUEST_REGISTER(game::MissionProgressView, "MissionProgressView") {
    using V = game::MissionProgressView;
    // Only the manager is marked required, as update stops without it; an unset widget or sound is
    // skipped where it is used.
    t.field("manager", &V::manager).required("the map shows no mission");
    t.field("missionButtons", &V::missionButtons);
    t.field("missionLabels", &V::missionLabels);
    t.field("nextStepText", &V::nextStepText);
    t.field("startTargetLabel", &V::startTargetLabel);
    t.field("debriefAnswerText", &V::debriefAnswerText);
    t.field("debriefRightText", &V::debriefRightText);
    t.field("scoreText", &V::scoreText);
    t.field("summaryText", &V::summaryText);
    t.field("rightSound", &V::rightSound);
    t.field("wrongSound", &V::wrongSound);
    t.field("rightColor", &V::rightColor);
    t.field("wrongColor", &V::wrongColor);
}
