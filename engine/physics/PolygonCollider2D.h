#pragma once
// A simple polygon through `points` (at least three, either winding), shifted by
// the offset. Concave polygons are split into triangles.

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

    std::vector<ColliderShape2D> shapes() const override;
    std::string shapeProblem() const override;
    const char* typeName() const override { return "PolygonCollider2D"; }

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace engine
