// What `roomquest check` adds for a circle-hop board, on each scene it starts: a ring
// gets its arc's trigger notices only through a body on its own object.

#include "engine/content/Pack.h"
#include "engine/content/Sources.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "games/circle_hop/cd_CircleController.h"

namespace game {

namespace {

void checkRingBodies(engine::World& world, const std::string&, const std::string&,
                     engine::content::CheckFindings& found) {
    for (cd_CircleController* ring : world.findObjectsOfType<cd_CircleController>(true)) {
        engine::EdgeCollider2D* arc = ring->myArcCollider.get();
        if (!arc || &arc->object() == &ring->object() ||
            ring->object().getComponent<engine::Rigidbody2D>())
            continue;
        found.warnings.push_back(
            {engine::content::sourceOfComponent(*ring),
             "cd_CircleController '" + ring->object().name() + "' takes its arc's trigger " +
                 "notices only with a Rigidbody2D on its object: without one they go to '" +
                 arc->object().name() + "', so the ball passes through the arc unseen"});
    }
}

[[maybe_unused]] const bool registered =
    engine::content::registerPackCheck({.name = "circle-hop rings", .scene = checkRingBodies});

} // namespace

} // namespace game
