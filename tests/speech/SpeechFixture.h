/*
 * Gives each test a world in which the assets exist from construction and the scene only after
 * build(). The usual order is to make graphs with speech(), pass them to build(), then start one
 * on the animator. Graph hooks report to the shared channel and the global manager, while the
 * sequencer, the panel and the button hold the same two objects, so a change made by a hook can
 * reach all of them. The global manager is held back until build() because enabling it reads the
 * step list. Tests of single assets can skip build() altogether.
 */
#pragma once
// A speech set-up for tests: the sequencer and one channel with their events and
// variables, the speech animator (SpeechGlobalController, AnimatorExtend), a panel
// (SpeechController with its text, images, next-sentence object and pose animator)
// and the next-step button. Graphs are built per test with `speech()`.

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/animator/AnimatorExtend.h"
#include "speech/SpeechAvatarBehavior.h"
#include "speech/SpeechButtonNextStateBehaviour.h"
#include "speech/SpeechButtonNextStepController.h"
#include "speech/SpeechController.h"
#include "speech/SpeechExitBehaviour.h"
#include "speech/SpeechGlobalController.h"
#include "speech/SpeechGlobalManager.h"
#include "speech/SpeechManager.h"
#include "speech/SpeechStateEventBehavior.h"
#include "speech/SpeechTextBehavior.h"
#include "speech/SpeechTextVariable.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <memory>
#include <string>

namespace test {

// The base class is built first, so the member initialisers below can already use its world. They
// run in the order of declaration: a member may use only those declared above it.
class SpeechWorld : public TestWorld {
protected:
    // An asset given its fields before it is enabled, as the loader does.
    template <class T> T* asset(const std::string& id, const std::function<void(T&)>& fill = {}) {
        auto a = std::make_unique<T>();
        // Calling an empty std::function throws, so the default argument has to be skipped.
        if (fill)
            fill(*a);
        // Taken before the move, which leaves the unique_ptr empty. The object itself stays where
        // it is, so the pointer remains good while the world holds the asset.
        T* raw = a.get();
        world.assets().add(std::move(a), id, true);
        return raw;
    }
    // Fields are set after creation here. Where enabling reads them, as with the manager's step
    // list, asset() is the one to use.
    template <class T> T* make(const std::string& id) { return world.assets().create<T>(id); }

    game::SpeechTextVariable* text(const std::string& id, const std::string& value) {
        auto* t = make<game::SpeechTextVariable>(id);
        t->value = value;
        return t;
    }

    // A graph: an avatar state, a text state that types `say` for `seconds` then waits
    // for "NextState", a button state, and the exit state.
    engine::AnimatorController* speech(const std::string& id, const std::string& say,
                                       double seconds = 0.5) {
        // Graphs need distinct ids, since graphName() tells them apart by id alone.
        auto* g = make<engine::AnimatorController>(id);
        g->addParameter("NextState", engine::AnimatorParameterType::Trigger);
        // A started graph begins in this state, and the tests recognise a restart by finding it in
        // "Avatar" again.
        g->addState("Avatar", 0.1);
        g->addState("Say", seconds);
        g->addState("Button");
        g->addState("Exit");
        auto& avatar = g->addHook<game::SpeechAvatarBehavior>("Avatar");
        avatar.m_SpeechManager = channel;
        avatar.state = happy;
        avatar.avatar = smile;
        g->addHook<game::SpeechStateEventBehavior>("Say").m_SpeechManager = channel;
        // Say carries two hooks, this one for the text and the one above for the state events;
        // both report to the same channel.
        auto& t = g->addHook<game::SpeechTextBehavior>("Say");
        t.m_SpeechManager = channel;
        // The id is built from the graph's own, "first.text" for "first", so several graphs can
        // live in one world.
        t.SpeechText = text(id + ".text", say);
        auto& b = g->addHook<game::SpeechButtonNextStateBehaviour>("Button");
        // The manager is not yet enabled when a graph is made before build(), but its address is
        // already final.
        b.m_SpeechGlobalManager = global;
        b.speechButtonNextStepText = "Suivant";
        b.speechButtonNextStepState = show;
        g->addHook<game::SpeechExitBehaviour>("Exit").m_SpeechGlobalManager = global;
        auto& a = g->addTransition("Avatar", "Say");
        // This is the one transition without a condition: the avatar state ends by time.
        a.hasExitTime = true;
        // Both waits use the same trigger, so a step takes two NextState calls: one from Say to
        // Button, another from Button to Exit.
        g->addTransition("Say", "Button")
            .conditions.push_back({"NextState", engine::AnimatorConditionMode::If, 0});
        g->addTransition("Button", "Exit")
            .conditions.push_back({"NextState", engine::AnimatorConditionMode::If, 0});
        return g;
    }

    // Builds the sequencer over `steps` and the scene.
    void build(std::vector<engine::AnimatorController*> steps) {
        // The manager's list and events are filled while it is still outside the world. Adding it
        // before that would enable it with an empty list, which is logged as an error and leaves
        // no current step.
        global->SpeechStepList = std::move(steps);
        global->autoSpeechAnimatorController = autoSpeech;
        global->onSpeechStepExit = stepExit;
        global->onButtonNextStepWait = buttonWait;
        // Ownership passes to the world's assets here; `global` keeps pointing at the same object.
        world.assets().add(std::move(pendingGlobal), "global", true);
        channel->m_SpeechGlobalManager = global;

        speaker = world.createObject("Speech");
        animator = speaker->addComponent<engine::Animator>();
        extend = speaker->addComponent<game::AnimatorExtend>();
        sequencer = speaker->addComponent<game::SpeechGlobalController>();
        sequencer->m_speechGlobalManager = global;
        sequencer->myAnimator = animator;
        sequencer->myAnimatorExtend = extend;
        // The sequencer's subscriptions were made when it was enabled, before its
        // fields were set here: enable it again as a loaded scene would have it.
        sequencer->setEnabled(false);
        sequencer->setEnabled(true);

        engine::SceneObject* panelObject = world.createObject("Panel");
        poses = panelObject->addComponent<engine::Animator>();
        poses->setController(poseGraph);
        // The text, the images and the next-sentence object are children of the panel, and the
        // controller gets each of them through a field.
        typed = world.createObject("Text", &panelObject->transform())->addComponent<engine::Text>();
        avatarImage =
            world.createObject("Avatar", &panelObject->transform())->addComponent<engine::Image>();
        textPanel = world.createObject("TextPanel", &panelObject->transform())
                        ->addComponent<engine::Image>();
        nextSentence = world.createObject("Next", &panelObject->transform());
        panel = panelObject->addComponent<game::SpeechController>();
        panel->m_SpeechManager = channel;
        panel->myAnimator = poses;
        panel->txt_Text = typed;
        panel->img_Avatar = avatarImage;
        panel->img_textPanel = textPanel;
        panel->obj_nextSentense = nextSentence;
        // The same switch off and on as for the sequencer: the first enabling came with
        // addComponent, when these fields were still null. The button controller below needs it
        // too.
        panel->setEnabled(false);
        panel->setEnabled(true);

        engine::SceneObject* buttonObject = world.createObject("NextStep");
        buttonImage = buttonObject->addComponent<engine::Image>();
        buttonText =
            world.createObject("Label", &buttonObject->transform())->addComponent<engine::Text>();
        buttonAnimator = buttonObject->addComponent<engine::Animator>();
        buttonAnimator->setController(buttonGraph);
        nextButton = buttonObject->addComponent<engine::Button>();
        button = buttonObject->addComponent<game::SpeechButtonNextStepController>();
        button->m_speechGlobalManager = global;
        button->myImage = buttonImage;
        button->myText = buttonText;
        button->myAnimator = buttonAnimator;
        button->myButton = nextButton;
        button->setEnabled(false);
        button->setEnabled(true);
        // Components made by code were first enabled before their fields were set.
        log.clear();
    }

    // A missing graph gets a name of its own, so a test can compare the result without a null
    // check.
    std::string graphName() const {
        auto* g = animator->runtimeController();
        return g ? g->id() : "(none)";
    }
    // Returns a copy, so a later change of state cannot alter a name already read.
    std::string stateName() const { return std::string(animator->currentStateInfo().name); }

    game::GameEvent* stepExit = make<game::GameEvent>("onSpeechStepExit");
    game::GameEvent* buttonWait = make<game::GameEvent>("onButtonNextStepWait");
    game::AnimatorControllerVariable* autoSpeech =
        make<game::AnimatorControllerVariable>("autoSpeech");
    game::DenumVariable* happy = make<game::DenumVariable>("Happy");
    game::DenumVariable* show = make<game::DenumVariable>("Show");
    engine::Sprite* smile = make<engine::Sprite>("smile.png");
    game::FloatVariable* progress = make<game::FloatVariable>("progress");
    // The fill function runs during construction, after `progress` above it is ready. The
    // channel's link to the manager is left for build() to set.
    game::SpeechManager* channel =
        asset<game::SpeechManager>("channel", [this](game::SpeechManager& c) {
            c.speechTextNormalizedTime = progress;
            c.onSpeechStateEnter = make<game::GameEvent>("onSpeechStateEnter");
            c.onSpeechStateExit = make<game::GameEvent>("onSpeechStateExit");
            c.onSpeechTextStateEnter = make<game::GameEvent>("onSpeechTextStateEnter");
            c.onSpeechTextStateExit = make<game::GameEvent>("onSpeechTextStateExit");
            c.onSpeechAvatarStateEnter = make<game::GameEvent>("onSpeechAvatarStateEnter");
            c.onSpeechAvatarStateExit = make<game::GameEvent>("onSpeechAvatarStateExit");
        });
    engine::AnimatorController* poseGraph = [this] {
        auto* g = make<engine::AnimatorController>("poses");
        // Has the same name as the id of `happy`, the state that speech() gives its avatar hook.
        g->addParameter("Happy", engine::AnimatorParameterType::Bool);
        g->addState("Idle");
        return g;
    }();
    engine::AnimatorController* buttonGraph = [this] {
        auto* g = make<engine::AnimatorController>("button");
        // Has the same name as the id of `show`, the state that speech() gives its button hook.
        g->addParameter("Show", engine::AnimatorParameterType::Trigger);
        g->addState("Hidden");
        return g;
    }();

    // Made first so that graphs can name it; enabled (added) by build().
    std::unique_ptr<game::SpeechGlobalManager> pendingGlobal =
        std::make_unique<game::SpeechGlobalManager>();
    // Must stay below pendingGlobal, from which it is initialised. Until build() the fixture owns
    // the manager, afterwards the world does, and this pointer serves in both phases.
    game::SpeechGlobalManager* global = pendingGlobal.get();
    // These pointers stay null until build(), so stateName() and graphName() must not be called
    // before it.
    engine::SceneObject* speaker = nullptr;
    engine::Animator* animator = nullptr;
    game::AnimatorExtend* extend = nullptr;
    game::SpeechGlobalController* sequencer = nullptr;
    engine::Animator* poses = nullptr;
    engine::Text* typed = nullptr;
    engine::Image* avatarImage = nullptr;
    engine::Image* textPanel = nullptr;
    engine::SceneObject* nextSentence = nullptr;
    game::SpeechController* panel = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::Text* buttonText = nullptr;
    engine::Animator* buttonAnimator = nullptr;
    engine::Button* nextButton = nullptr;
    game::SpeechButtonNextStepController* button = nullptr;
};

} // namespace test
