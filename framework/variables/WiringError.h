#pragma once
// The one error line of a wiring error (a reference the code relies on is unset or
// wrong): it names the type, the object and the problem, and the caller skips the
// operation.

#include <string_view>

namespace engine {
class World;
class Component;
class Object;
} // namespace engine

namespace game {

// "<type> '<name>': <problem>", after the file and JSON pointer that defined the object
// when content made it.
void logWiringError(engine::World& world, std::string_view type, std::string_view name,
                    std::string_view problem);
// The same, named after the component's scene object.
void logWiringError(const engine::Component& component, std::string_view type,
                    std::string_view problem);

// The same for a field of an asset or a component (`o`, named by its name or its scene
// object's), placed at that field: "file: /assets/3/onMissionStart: <type> '<name>':
// <problem>".
void logFieldError(engine::World& world, const engine::Object& o, std::string_view type,
                   std::string_view field, std::string_view problem);

} // namespace game
