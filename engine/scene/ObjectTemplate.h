#pragma once
// A stored scene-object hierarchy that can be instantiated any number of times. The
// builder makes the objects (from content, or by code in tests); the world runs their
// created and enabled calls once the whole hierarchy exists.

#include "engine/core/Asset.h"

#include <functional>

namespace engine {

class SceneObject;
class Transform;

class ObjectTemplate : public Asset {
public:
    using Builder = std::function<SceneObject*(World&, Transform* parent)>;
    ObjectTemplate() = default;
    explicit ObjectTemplate(Builder b) : builder(std::move(b)) {}

    Builder builder;
};

} // namespace engine
