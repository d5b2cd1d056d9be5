#pragma once
// A circle of `radius` centred on the collider's offset. Under a non-uniform scale
// the larger of the two scales applies.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    std::vector<ColliderShape2D> shapes() const override;
    std::string shapeProblem() const override;
    const char* typeName() const override { return "CircleCollider2D"; }

private:
    float radius_ = 0.5f;
};

} // namespace engine
