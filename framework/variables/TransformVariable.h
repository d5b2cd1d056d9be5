#pragma once
// A variable holding a scene object's transform node. The node is held through its
// scene object, so the variable reads as unset once that object is destroyed.

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/variables/BaseVariable.h"

namespace game {

// A weak handle to a transform node.
class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(engine::Transform* t) : object_(t ? &t->object() : nullptr) {}

    engine::Transform* get() const {
        engine::SceneObject* o = object_.get();
        return o ? &o->transform() : nullptr;
    }
    engine::Transform* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const TransformRef& o) const { return get() == o.get(); }

private:
    engine::Ref<engine::SceneObject> object_;
};

class TransformVariable : public BaseVariable<TransformRef> {};

} // namespace game
