#include "framework/variables/WiringError.h"

#include "engine/scene/World.h"

namespace game {

void logWiringError(engine::World& world, std::string_view type, std::string_view name,
                    std::string_view problem) {
    world.log().error(engine::cat(type, " '", name, "': ", problem));
}

void logWiringError(const engine::Component& component, std::string_view type,
                    std::string_view problem) {
    logWiringError(component.world(), type, component.object().name(), problem);
}

} // namespace game
