#pragma once
// The front end's namespace, `frontend`, above the engine: it names the engine's types
// as its own. Code written when the front end was part of engine::content still finds
// its names there.

namespace engine::content {
struct LoadError;
class Pack;
} // namespace engine::content

namespace frontend {
using namespace engine;
using namespace engine::content;
} // namespace frontend
namespace engine::content {
using namespace ::frontend;
} // namespace engine::content
