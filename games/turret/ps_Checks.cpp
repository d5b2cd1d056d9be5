// What `roomquest check` adds for a turret board, on each scene it starts: what a
// turret fires carries the component that reports its hits, and a bullet and a target
// can touch (one of them has a trigger collider). Play finds the first only at the
// first shot, the second never.

#include "engine/content/Pack.h"
#include "engine/content/Sources.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "games/turret/ps_Bullet.h"
#include "games/turret/ps_Target.h"
#include "games/turret/ps_Turret.h"

#include <memory>

namespace game {

namespace {

using engine::content::CheckFindings;

// What a template makes, built once under an inactive holder, so that none of its
// components wakes.
struct Shot {
    bool made = false;
    bool rootHasReporter = false;
    bool solidOnly = true; // no trigger collider anywhere
    std::string rootName;
};

template <class Reporter> Shot inspect(engine::World& world, const engine::ObjectTemplate& tmpl) {
    Shot shot;
    engine::SceneObject* holder = world.createObject("check: template holder");
    holder->setActive(false);
    if (engine::SceneObject* made = world.instantiate(tmpl, &holder->transform())) {
        shot.made = true;
        shot.rootName = made->name();
        shot.rootHasReporter = made->getComponent<Reporter>() != nullptr;
        for (engine::Collider2D* c : made->getComponentsInChildren<engine::Collider2D>(true))
            shot.solidOnly = shot.solidOnly && !c->isTrigger();
    }
    world.destroyImmediate(holder);
    return shot;
}

std::string label(const engine::Asset& a) {
    return a.id().empty() ? a.name() : a.id();
}

void checkTurrets(engine::World& world, const std::string&, const std::string&,
                  CheckFindings& found) {
    // What each turret fires (its type picks the template), each template once.
    struct Fired {
        ps_Turret* turret;
        const char* field;
        const engine::ObjectTemplate* tmpl;
        Shot shot;
    };
    std::vector<Fired> bullets, targets;
    auto seen = [](const std::vector<Fired>& list, const engine::ObjectTemplate* tmpl) {
        for (auto& f : list)
            if (f.tmpl == tmpl)
                return true;
        return false;
    };
    for (ps_Turret* t : world.findObjectsOfType<ps_Turret>(true)) {
        if (t->type == ps_Turret::TurretType::BULLET && t->bulletTemplate &&
            !seen(bullets, t->bulletTemplate))
            bullets.push_back({t, "bulletTemplate", t->bulletTemplate,
                               inspect<ps_Bullet>(world, *t->bulletTemplate)});
        if (t->type == ps_Turret::TurretType::TARGET && t->targetTemplate &&
            !seen(targets, t->targetTemplate))
            targets.push_back({t, "targetTemplate", t->targetTemplate,
                               inspect<ps_Target>(world, *t->targetTemplate)});
    }
    auto missing = [&](const Fired& f, const char* reporter) {
        if (f.shot.made && !f.shot.rootHasReporter)
            found.errors.push_back({engine::content::sourceOfField(*f.turret, f.field),
                                    "ps_Turret '" + f.turret->object().name() + "': " + f.field +
                                        " '" + label(*f.tmpl) + "' has no " + reporter +
                                        " on its root object '" + f.shot.rootName +
                                        "': its hits reach no game controller"});
    };
    for (auto& b : bullets)
        missing(b, "ps_Bullet");
    for (auto& t : targets)
        missing(t, "ps_Target");
    // A hit is a trigger notice: two solid colliders only push each other.
    for (auto& b : bullets)
        for (auto& t : targets)
            if (b.shot.made && t.shot.made && b.shot.solidOnly && t.shot.solidOnly) {
                found.warnings.push_back(
                    {engine::content::sourceOfField(*b.turret, b.field),
                     "ps_Turret '" + b.turret->object().name() + "': neither the bullet '" +
                         b.shot.rootName + "' nor the target '" + t.shot.rootName +
                         "' has a trigger collider (isTrigger): a shot shoves the target and "
                         "never hits it"});
                break;
            }
}

[[maybe_unused]] const bool registered =
    engine::content::registerPackCheck({.name = "turrets", .scene = checkTurrets});

} // namespace

} // namespace game
