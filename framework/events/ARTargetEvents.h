#pragma once
// A marker class of the framework, kept for the wiring that names it; it has no
// members.

namespace game {

class ARTargetEvents {};

} // namespace game
