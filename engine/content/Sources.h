#pragma once
// Where content defined each object: the loader records the file and JSON pointer of
// every asset, scene object and component it makes, so that an error found later (a
// wiring error logged at start-up) can name the place to mend.
//
//   "content/demo/scenes/ar/30-targets.json: /objects/2/components/0"

#include <string>
#include <string_view>

namespace engine {
class Object;
class Component;
} // namespace engine

namespace engine::content {

// Records where `o` was defined ("file: pointer"); kept while the object lives.
void recordSource(const Object& o, std::string where);
// Where `o` was defined; empty when content did not make it.
std::string sourceOf(const Object& o);
// Where the asset named `name` was defined (wiring errors of assets name them so).
std::string sourceOfAsset(std::string_view name);
// The place of a component: its own, else its object's.
std::string sourceOfComponent(const Component& c);
// The place of a member of what content wrote for `o` (an asset or a component):
// "file: /assets/3/roomDataList/1" for `field` "roomDataList/1"; empty when content
// did not make `o`.
std::string sourceOfField(const Object& o, std::string_view field);

} // namespace engine::content
