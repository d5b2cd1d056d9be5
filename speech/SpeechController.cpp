/*
 * Turns one channel's events and typing progress into what the speech panel displays. A single
 * function, subscribe, ties and unties the listeners as the component is enabled and disabled. The
 * handlers receive no arguments and read the channel's current fields, so a hook has to fill the
 * channel before it raises the event. Data runs from channel to panel, except that the end of a
 * text resets displayBtnNextSentense on the channel itself.
 */
#include "speech/SpeechController.h"

#include "engine/content/Registry.h"
#include "engine/content/Sources.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/variables/WiringError.h"
#include "speech/SpeechGlobalManager.h"
#include "speech/Utf16.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr const char* kType = "SpeechController";

// " (at the asset's field: file: /assets/3/field)": where the missing field is to be
// written.
std::string fieldPlace(const engine::Object& asset, std::string_view field) {
    std::string where = engine::content::sourceOfField(asset, field);
    // With no known source the result is empty, so callers can append it to their message
    // unconditionally.
    return where.empty() ? std::string() : " (at the asset's field: " + where + ")";
}
} // namespace

void SpeechController::start() {
    // Covers an object saved as active: it must not be offered before a text has allowed it.
    setNextSentence(false);
}

void SpeechController::onEnable() {
    subscribe(true);
}
void SpeechController::onDisable() {
    subscribe(false);
}

// Adds or removes the whole set of listeners, which keeps both directions matched. Error lines are
// written only when adding, so disabling does not repeat them. Removal goes through the references
// as they stand at that moment: m_SpeechManager and its events must not be swapped while the
// component is enabled, or the old ones keep their listeners.
void SpeechController::subscribe(bool on) {
    if (!m_SpeechManager) {
        if (on)
            logWiringError(*this, kType, "m_SpeechManager is unset; the panel shows nothing");
        return;
    }
    SpeechManager& c = *m_SpeechManager;
    using Op = void (SpeechController::*)();
    const std::pair<GameEvent*, Op> events[] = {
        {c.onSpeechStateEnter, &SpeechController::OnSpeechStateEnter},
        {c.onSpeechStateExit, &SpeechController::OnSpeechStateExit},
        {c.onSpeechTextStateEnter, &SpeechController::OnSpeechTextStateEnter},
        {c.onSpeechTextStateExit, &SpeechController::OnSpeechTextStateExit},
        {c.onSpeechAvatarStateEnter, &SpeechController::OnSpeechAvatarStateEnter},
        {c.onSpeechAvatarStateExit, &SpeechController::OnSpeechAvatarStateExit}};
    for (auto& [event, op] : events) {
        // An unset event is skipped without an error line; the panel just does not react to it.
        if (!event)
            continue;
        if (on)
            event->RegisterDelegate(this, op);
        else
            event->UnRegisterDelegate(this, op);
    }
    if (FloatVariable* progress = c.speechTextNormalizedTime) {
        if (on) {
            progress->onChange.add(this, &SpeechController::UpdateSpeechChar);
            progress->onChange.add(this, &SpeechController::CheckToDisplayBtnNextSentense);
        } else {
            // One removal for each add above. A listener left out here would stay on the variable,
            // and enabling again would add it a second time.
            progress->onChange.removeLast(this, &SpeechController::UpdateSpeechChar);
            progress->onChange.removeLast(this, &SpeechController::CheckToDisplayBtnNextSentense);
        }
    } else if (on) {
        logWiringError(*this, kType,
                       "m_SpeechManager.speechTextNormalizedTime is unset" +
                           fieldPlace(c, "speechTextNormalizedTime") + "; texts do not type");
    }
    SpeechGlobalManager* g = c.m_SpeechGlobalManager;
    if (g && g->autoSpeechAnimatorController) {
        // The avatar exit handler doubles as the listener for automatic speeches. It clears the
        // bool of whichever avatarState the channel holds when the new graph is written.
        if (on)
            g->autoSpeechAnimatorController->onChange.add(
                this, &SpeechController::OnSpeechAvatarStateExit);
        else
            g->autoSpeechAnimatorController->onChange.removeLast(
                this, &SpeechController::OnSpeechAvatarStateExit);
    } else if (on) {
        // The place named is the link that is broken: the sequencer's own field when the sequencer
        // exists, otherwise the channel's m_SpeechGlobalManager field.
        logWiringError(
            *this, kType,
            "m_SpeechManager.m_SpeechGlobalManager.autoSpeechAnimatorController is unset" +
                (g ? fieldPlace(*g, "autoSpeechAnimatorController")
                   : fieldPlace(c, "m_SpeechGlobalManager")) +
                "; automatic speeches do not clear the pose");
    }
}

void SpeechController::setNextSentence(bool shown) {
    if (engine::SceneObject* o = obj_nextSentense.get())
        o->setActive(shown);
}

void SpeechController::OnSpeechStateEnter() {
    world().log().info("======>OnSpeechStateEnter");
}
void SpeechController::OnSpeechStateExit() {
    world().log().info("======>OnSpeechStateExit");
}

void SpeechController::UpdateSpeechChar() {
    if (!m_SpeechManager || !m_SpeechManager->speechTextNormalizedTime)
        return;
    // Progress outside the range stays usable: 1.3 shows the whole text and -0.2 shows none of it.
    const float p = std::clamp(m_SpeechManager->speechTextNormalizedTime->Value(), 0.0f, 1.0f);
    // A channel without a text gives an empty string, so txt_Text is emptied and does not keep the
    // previous sentence.
    const std::u16string text =
        m_SpeechManager->speechText ? m_SpeechManager->speechText->parsed16() : std::u16string();
    // Rounding down shows a unit only once its share of the progress is complete: with 11 units,
    // 0.5 gives 5.5 and so 5 units, while 1.0 gives all 11. The test on the next line also turns a
    // NaN into 0, which a direct cast to size_t could not do reliably.
    const float units = std::floor(p * static_cast<float>(text.size()));
    const size_t n = units > 0 ? static_cast<size_t>(units) : 0;
    if (engine::Text* t = txt_Text.get())
        t->text = utf16::prefix(text, n);
    else
        logWiringError(*this, kType, "txt_Text is unset; the typed text is not shown");
}

void SpeechController::CheckToDisplayBtnNextSentense() {
    if (!m_SpeechManager || !m_SpeechManager->speechTextNormalizedTime)
        return;
    // Widening matters at the boundary: the float nearest to 0.9 is about 0.89999998, so as a
    // double it is still below 0.9 and the object appears only at the next larger value.
    const double progress = m_SpeechManager->speechTextNormalizedTime->Value();
    if (m_SpeechManager->displayBtnNextSentense && progress >= 0.9)
        setNextSentence(true);
}

void SpeechController::OnSpeechTextStateEnter() {
    if (engine::Image* panel = img_textPanel.get())
        panel->setEnabled(true);
}

void SpeechController::OnSpeechTextStateExit() {
    if (!m_SpeechManager)
        return;
    SpeechManager& c = *m_SpeechManager;
    // Cleaning and hiding are separate choices: a text may be cleared with its panel left showing,
    // or the panel hidden with the text kept.
    if (c.cleanTextAtEnd) {
        if (engine::Text* t = txt_Text.get())
            t->text.clear();
    }
    if (c.hideTextPanelAtEnd) {
        if (engine::Image* panel = img_textPanel.get())
            panel->setEnabled(false);
    }
    setNextSentence(false);
    // Withdraws the permission along with the object, whatever the two flags above say. Otherwise
    // the next progress change at 0.9 or more would show the object again. Each text that wants it
    // has to set the flag anew.
    c.displayBtnNextSentense = false;
}

void SpeechController::OnSpeechAvatarStateEnter() {
    if (!m_SpeechManager)
        return;
    SpeechManager& c = *m_SpeechManager;
    // A state without a picture leaves the previous one in place.
    if (c.avatarSprite) {
        if (engine::Image* avatar = img_Avatar.get())
            avatar->sprite = c.avatarSprite;
        else
            logWiringError(*this, kType, "img_Avatar is unset; the avatar picture is not shown");
    }
    // Only the new pose's bool is set; an earlier pose's bool is not cleared here. The exit
    // handler does that, and it must run while avatarState still names the earlier pose.
    if (c.avatarState) {
        if (engine::Animator* a = myAnimator.get())
            a->setBool(c.avatarState->name(), true);
        else
            logWiringError(*this, kType, "myAnimator is unset; the avatar pose is not set");
    }
}

// Runs at the end of an avatar state and also whenever an automatic speech is written, possibly
// before any avatar state was entered. Having no avatarState is therefore normal and not reported.
// Clearing the same bool twice does no harm.
void SpeechController::OnSpeechAvatarStateExit() {
    if (!m_SpeechManager || !m_SpeechManager->avatarState)
        return;
    if (engine::Animator* a = myAnimator.get())
        a->setBool(m_SpeechManager->avatarState->name(), false);
    else
        logWiringError(*this, kType, "myAnimator is unset; the avatar pose is not cleared");
}

} // namespace game

ROOMQUEST_REGISTER(game::SpeechController, "SpeechController") {
    using game::SpeechController;
    t.field("m_SpeechManager", &SpeechController::m_SpeechManager)
        .required("the panel shows no speech");
    t.field("myAnimator", &SpeechController::myAnimator)
        .required("the guide's pose does not change");
    t.field("txt_Text", &SpeechController::txt_Text).required("the typed text is not shown");
    t.field("img_Avatar", &SpeechController::img_Avatar)
        .required("the guide's picture is not shown");
    // These two are not marked required: the handlers skip them when empty, and the panel still
    // types its text.
    t.field("img_textPanel", &SpeechController::img_textPanel);
    t.field("obj_nextSentense", &SpeechController::obj_nextSentense);
    t.op("OnSpeechStateEnter", &SpeechController::OnSpeechStateEnter);
    t.op("OnSpeechStateExit", &SpeechController::OnSpeechStateExit);
    t.op("OnSpeechTextStateEnter", &SpeechController::OnSpeechTextStateEnter);
    t.op("OnSpeechTextStateExit", &SpeechController::OnSpeechTextStateExit);
    t.op("OnSpeechAvatarStateEnter", &SpeechController::OnSpeechAvatarStateEnter);
    t.op("OnSpeechAvatarStateExit", &SpeechController::OnSpeechAvatarStateExit);
    t.op("UpdateSpeechChar", &SpeechController::UpdateSpeechChar);
    t.op("CheckToDisplayBtnNextSentense", &SpeechController::CheckToDisplayBtnNextSentense);
}
