/*
 * Gives each object an id from an atomic counter and an anchor that its destructor clears, so
 * handles outliving it read as unset.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <typeinfo>

namespace engine {

namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(nextInstanceId.fetch_add(1)),
      anchor_(std::make_shared<detail::Anchor>()) {
    anchor_->target = this;
}

Object::~Object() {
    anchor_->target = nullptr;
}

const char* Object::typeName() const {
    return typeid(*this).name();
}

} // namespace engine
