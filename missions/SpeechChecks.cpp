// What `roomquest check` adds for the guide's speeches:
// - a pack with a speech sequencer (SpeechGlobalManager) but no SpeechGlobalController
//   in any scene or template: nothing puts its graphs on an animator, the guide is
//   silent;
// - on each scene once started, a pose that a speech graph's SpeechAvatarBehavior sets
//   but the panel's pose graph (SpeechController.myAnimator's) has no Bool parameter
//   for: the guide's face does not change (play only warns when the state is entered).

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Pack.h"
#include "engine/content/Sources.h"
#include "engine/core/AssetDatabase.h"
#include "engine/scene/World.h"
#include "framework/variables/DenumVariable.h"
#include "frontend/CommandLine.h"
#include "frontend/PackJson.h"
#include "speech/SpeechAvatarBehavior.h"
#include "speech/SpeechController.h"
#include "speech/SpeechGlobalManager.h"

#include <algorithm>

namespace game {

namespace {

using engine::content::CheckFindings;

std::string label(const engine::Asset& a) {
    return a.id().empty() ? a.name() : a.id();
}

void checkSpeechPlayer(engine::World& world, const std::string& folder, CheckFindings& found) {
    auto sequencers = world.assets().all<SpeechGlobalManager>();
    std::erase_if(sequencers, [](SpeechGlobalManager* m) { return m->SpeechStepList.empty(); });
    if (sequencers.empty())
        return;
    const auto pack = frontend::PackJson::read(folder);
    bool played = false;
    for (auto& file : pack.files)
        frontend::eachJsonObject(file.doc, "", [&](const nlohmann::json& o, const std::string&) {
            played = played || frontend::jsonText(o, "type") == "SpeechGlobalController";
        });
    if (played)
        return;
    for (SpeechGlobalManager* m : sequencers)
        found.warnings.push_back(
            {engine::content::sourceOf(*m),
             "SpeechGlobalManager '" + label(*m) +
                 "': no scene or template holds a SpeechGlobalController, so none of its " +
                 std::to_string(m->SpeechStepList.size()) +
                 " speech graphs is ever played and the guide says nothing (put one on the "
                 "speech Animator's object, with m_speechGlobalManager and myAnimator)"});
}

struct PoseUse {
    std::string pose, graph, state;
};

// The poses the speech graphs of one speech channel set, each with its first use.
std::vector<PoseUse> posesOf(engine::World& world, const SpeechManager* channel) {
    std::vector<PoseUse> out;
    for (auto* graph : world.assets().all<engine::AnimatorController>())
        for (const engine::AnimatorState& state : graph->states)
            for (const auto& hook : state.hooks) {
                const auto* avatar = dynamic_cast<const SpeechAvatarBehavior*>(hook.get());
                if (!avatar || !avatar->state || avatar->m_SpeechManager != channel)
                    continue;
                const std::string pose = avatar->state->name();
                if (std::none_of(out.begin(), out.end(),
                                 [&](const PoseUse& u) { return u.pose == pose; }))
                    out.push_back({pose, label(*graph), state.name});
            }
    return out;
}

void checkPoses(engine::World& world, const std::string&, const std::string&,
                CheckFindings& found) {
    for (SpeechController* panel : world.findObjectsOfType<SpeechController>(true)) {
        engine::Animator* face = panel->myAnimator.get();
        if (!face || !panel->m_SpeechManager)
            continue; // the required fields' check tells
        const auto uses = posesOf(world, panel->m_SpeechManager);
        if (uses.empty())
            continue;
        const engine::AnimatorController* graph = face->runtimeController();
        const std::string head = "SpeechController '" + panel->object().name() + "': ";
        const std::string where = engine::content::sourceOfField(*panel, "myAnimator");
        if (!graph) {
            found.warnings.push_back(
                {where, head + "its myAnimator plays no graph, so none of the " +
                            std::to_string(uses.size()) + " poses the speeches set ('" +
                            uses.front().pose + "'...) changes the guide's face"});
            continue;
        }
        for (const PoseUse& u : uses) {
            const bool known =
                std::any_of(graph->parameters.begin(), graph->parameters.end(), [&](const auto& p) {
                    return p.name == u.pose && p.type == engine::AnimatorParameterType::Bool;
                });
            if (!known)
                found.warnings.push_back(
                    {where, head + "the pose graph '" + label(*graph) +
                                "' of its myAnimator has no Bool parameter '" + u.pose +
                                "', the pose that state '" + u.state + "' of speech graph '" +
                                u.graph + "' sets: the guide's face does not change there"});
        }
    }
}

[[maybe_unused]] const bool registered = [] {
    engine::content::registerPackCheck({.name = "speech player", .run = checkSpeechPlayer});
    engine::content::registerPackCheck({.name = "speech poses", .scene = checkPoses});
    return true;
}();

} // namespace

} // namespace game
