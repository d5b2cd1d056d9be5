// What `roomquest check` adds for a laser board, on each scene it starts: the board has
// its goal piece, which the player controller otherwise misses only after the first
// move.

#include "engine/content/Pack.h"
#include "engine/content/Sources.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "games/laser_mirror/mr_LaserController.h"
#include "games/laser_mirror/mr_PlayerController.h"

#include <algorithm>

namespace game {

namespace {

void checkGoalPiece(engine::World& world, const std::string&, const std::string&,
                    engine::content::CheckFindings& found) {
    auto players = world.findObjectsOfType<mr_PlayerController>(true);
    if (players.empty())
        return;
    auto pieces = world.findObjectsOfType<mr_LaserController>(true);
    if (std::any_of(pieces.begin(), pieces.end(),
                    [](const mr_LaserController* p) { return p->isEnd; }))
        return;
    for (mr_PlayerController* player : players)
        found.errors.push_back({engine::content::sourceOfComponent(*player),
                                "mr_PlayerController '" + player->object().name() +
                                    "': the board has no goal "
                                    "piece: none of its " +
                                    std::to_string(pieces.size()) +
                                    " mr_LaserController pieces has isEnd, so no move ever wins"});
}

[[maybe_unused]] const bool registered =
    engine::content::registerPackCheck({.name = "laser boards", .scene = checkGoalPiece});

} // namespace

} // namespace game
