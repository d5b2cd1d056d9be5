#pragma once
// The callback lists with arguments used across the system. Each is a callback list
// bound to its argument types: content wires entries into it, code may add and
// remove callbacks at run time, and invoking it calls them in order.

#include "engine/events/CallbackList.h"

namespace engine {
class SceneObject;
class Animator;
} // namespace engine

namespace game {

class DenumVariable;

using SceneObjectCallbackList = engine::CallbackList<engine::SceneObject*>;
using BoolCallbackList = engine::CallbackList<bool>;
using IntCallbackList = engine::CallbackList<int>;
using FloatCallbackList = engine::CallbackList<float>;
using AnimatorCallbackList = engine::CallbackList<engine::Animator*>;
using DenumCallbackList = engine::CallbackList<DenumVariable*>;
using DenumDenumCallbackList = engine::CallbackList<DenumVariable*, DenumVariable*>;
using DenumIntCallbackList = engine::CallbackList<DenumVariable*, int>;

} // namespace game
