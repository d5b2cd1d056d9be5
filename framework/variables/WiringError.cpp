/*
 * Turns a wiring problem into one error line in the world's log. The public functions differ only
 * in how they find the defining source and the name to show, and all end in logAt. None of them
 * throws or stops the caller itself, so the caller has to leave the operation.
 */
#include "framework/variables/WiringError.h"

#include "engine/content/Sources.h"
#include "engine/scene/World.h"

namespace game {

namespace {

void logAt(engine::World& world, const std::string& where, std::string_view type,
           std::string_view name, std::string_view problem) {
    // An empty source drops its separator too, so the line then starts with the type.
    world.log().error(
        engine::cat(where, where.empty() ? "" : ": ", type, " '", name, "': ", problem));
}

} // namespace

void logWiringError(engine::World& world, std::string_view type, std::string_view name,
                    std::string_view problem) {
    logAt(world, engine::content::sourceOfAsset(name), type, name, problem);
}

void logWiringError(const engine::Component& component, std::string_view type,
                    std::string_view problem) {
    logAt(component.world(), engine::content::sourceOfComponent(component), type,
          component.object().name(), problem);
}

void logFieldError(engine::World& world, const engine::Object& o, std::string_view type,
                   std::string_view field, std::string_view problem) {
    // The cast decides the name: a component goes by its scene object's name, anything else by its
    // own.
    const auto* component = dynamic_cast<const engine::Component*>(&o);
    logAt(world, engine::content::sourceOfField(o, field), type,
          component ? component->object().name() : o.name(), problem);
}

} // namespace game
