/*
 * Puts a mission's progress back to its starting values when the asset is enabled, and names to
 * the content registry the fields of heroes, rooms and missions. Each registration ties the text
 * used in content to a member, and marks with a reason the mission fields that the program fills
 * in itself. Those marked fields have two sources: the room chosen in the parameters, and the
 * play-through, whose values start from the reset. The mission manager then reads and writes the
 * same members while the mission is played.
 */
#include "missions/MissionData.h"

#include "engine/animation/AnimatorController.h"
#include "engine/content/Registry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"
#include "missions/HeroData.h"
#include "missions/RoomData.h"
#include "speech/SpeechTextVariable.h"

namespace game {

// Only progress is cleared: texts, pictures, speeches and the fields copied from the room keep
// their values. A new run-time field needs a line here, or it carries its value over when the
// asset is enabled again.
void MissionData::onEnable() {
    targetPacks.clear();
    missionDone = false;
    missionStarted = false;
    allTargetsScanned = false;
    blackHatDIsplayed = false;
    userAnswerIsCorrect = false;
    // -1 stands for no answer. 0 would not do, since it can be a real choice: correctAnswer itself
    // is 0 by default.
    userAnswer = -1;
    // The game's result lives in a variable of its own, not in this object, so it is reset through
    // SetValue. Without the variable the other fields are still reset, and only the error line
    // tells of it.
    if (gameState)
        gameState->SetValue(0);
    else
        logWiringError(world(), "MissionData", name(), "gameState is not set");
}

} // namespace game

// The quoted names are what content is written with, odd spellings included. A member can be
// renamed freely, but changing its quoted name breaks the packs that use it.
ROOMQUEST_REGISTER(game::HeroData, "HeroData") {
    using game::HeroData;
    t.field("heorName", &HeroData::heorName);
    t.field("idleSprite", &HeroData::idleSprite);
    t.field("sadSprite", &HeroData::sadSprite);
    t.field("happySprite", &HeroData::happySprite);
}

ROOMQUEST_REGISTER(game::RoomData, "RoomData") {
    using game::RoomData;
    // Saved parameters hold this number in place of a reference to the room. Changing it on a room
    // in use makes earlier saves lead to another room or to none.
    t.field("saveId", &RoomData::saveId);
    t.field("roomId", &RoomData::roomId);
    t.field("roomName", &RoomData::roomName);
    t.field("color", &RoomData::color);
    t.field("scaneMeText", &RoomData::scaneMeText);
    t.field("wrongRoomText", &RoomData::wrongRoomText);
    t.field("startTarget", &RoomData::startTarget);
    t.field("tool_01_Target", &RoomData::tool_01_Target);
    t.field("tool_02_Target", &RoomData::tool_02_Target);
    t.field("tool_03_Target", &RoomData::tool_03_Target);
    t.field("gameTarget", &RoomData::gameTarget);
}

// btn_lastMissionButton is not registered: it is a scene widget, which SetLastMissionButton
// records during play.
ROOMQUEST_REGISTER(game::MissionData, "MissionData") {
    using M = game::MissionData;
    // Write these in the RoomData: the mission gets them from its room.
    static const std::string kFromRoom =
        "copied from the RoomData of the mission's room when the parameter manager makes the "
        "play-through";
    t.field("missionName", &M::missionName);
    t.field("room", &M::room).setByRuntime(kFromRoom);
    t.field("hero", &M::hero);
    t.field("roomId", &M::roomId).setByRuntime(kFromRoom);
    t.field("game", &M::game);
    // ConfirmAnswer sets it for a right or a wrong answer alike, and IsAllMissionDone counts it
    // against the limit. A value written in content would be lost in onEnable.
    t.field("missionDone", &M::missionDone).setByRuntime("cleared when the mission is enabled");
    t.field("missionStarted", &M::missionStarted)
        .setByRuntime("cleared when the mission is enabled");
    t.field("allTargetsScanned", &M::allTargetsScanned)
        .setByRuntime("cleared when the mission is enabled");
    t.field("colorName", &M::colorName).setByRuntime(kFromRoom);
    t.field("color", &M::color);
    t.field("gameState", &M::gameState).required("the mission's StartGame opens no mini-game");
    t.field("blackHatDIsplayed", &M::blackHatDIsplayed)
        .setByRuntime("cleared when the mission is enabled");
    t.field("missionDoneSpeech", &M::missionDoneSpeech);
    t.field("missionDoneWrongSpeech", &M::missionDoneWrongSpeech);
    // ConfirmAnswer writes one of the next two texts into this variable before it starts the
    // speech, so a debrief speech has to take its words from here.
    t.field("speecheDebriefVar", &M::speecheDebriefVar);
    t.field("speechTextbriefCorrect", &M::speechTextbriefCorrect);
    t.field("speechTextdebriefWrong", &M::speechTextdebriefWrong);
    t.field("targetPacks", &M::targetPacks)
        .setByRuntime("cleared when the mission is enabled, then filled by the AR scene's targets "
                      "as they register");
    t.field("targetToStartMission", &M::targetToStartMission).setByRuntime(kFromRoom);
    t.field("wrongRoomMissionWarningText", &M::wrongRoomMissionWarningText).setByRuntime(kFromRoom);
    t.field("scanneMeToStartMissionWarningText", &M::scanneMeToStartMissionWarningText)
        .setByRuntime(kFromRoom);
    t.field("youAlreadyStartedMissionWarningText", &M::youAlreadyStartedMissionWarningText);
    t.field("youAlreadyPlayedGameWon", &M::youAlreadyPlayedGameWon);
    t.field("youAlreadyPlayedGameLoose", &M::youAlreadyPlayedGameLoose);
    t.field("questionTextDescription", &M::questionTextDescription);
    t.field("answersList", &M::answersList);
    // ConfirmAnswer compares it with the number given to SelectAnswer, so both must count the
    // answers from the same start. A negative value matches no answer.
    t.field("correctAnswer", &M::correctAnswer);
    t.field("userAnswer", &M::userAnswer).setByRuntime("reset to -1 when the mission is enabled");
    t.field("userAnswerIsCorrect", &M::userAnswerIsCorrect)
        .setByRuntime("cleared when the mission is enabled");
    t.field("fileImageAvatar", &M::fileImageAvatar);
    t.field("fileTextDescription", &M::fileTextDescription);
    t.field("MissionText", &M::MissionText);
    t.field("QuestionText", &M::QuestionText);
    t.field("gameImageAvatar", &M::gameImageAvatar).setByRuntime(kFromRoom);
    t.field("gameTextTitle", &M::gameTextTitle);
    t.field("gameTextDescription", &M::gameTextDescription);
    // Only the three tools have such a graph. GetCurrentMissionAiTargetInfoAnimatorController
    // picks one by target type and gives null for the others.
    t.field("tool01_AITargetInfoAnimatorController", &M::tool01_AITargetInfoAnimatorController);
    t.field("tool01ImageAvatar", &M::tool01ImageAvatar).setByRuntime(kFromRoom);
    t.field("tool01TextTitle", &M::tool01TextTitle);
    t.field("tool01TextDescription", &M::tool01TextDescription);
    t.field("tool02_AITargetInfoAnimatorController", &M::tool02_AITargetInfoAnimatorController);
    t.field("tool02ImageAvatar", &M::tool02ImageAvatar).setByRuntime(kFromRoom);
    t.field("tool02TextTitle", &M::tool02TextTitle);
    t.field("tool02TextDescription", &M::tool02TextDescription);
    t.field("tool03_AITargetInfoAnimatorController", &M::tool03_AITargetInfoAnimatorController);
    t.field("tool03ImageAvatar", &M::tool03ImageAvatar).setByRuntime(kFromRoom);
    t.field("tool03TextTitle", &M::tool03TextTitle);
    t.field("tool03TextDescription", &M::tool03TextDescription);
    t.field("clue01TextTitle", &M::clue01TextTitle);
    t.field("clue01TextDescription", &M::clue01TextDescription);
}
