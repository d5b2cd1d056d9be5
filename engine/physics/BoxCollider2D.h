#pragma once
// A rectangle of `size` centred on the collider's offset, turned with its object.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    std::vector<ColliderShape2D> shapes() const override;
    std::string shapeProblem() const override;
    const char* typeName() const override { return "BoxCollider2D"; }

private:
    Vec2 size_{1, 1};
};

} // namespace engine
