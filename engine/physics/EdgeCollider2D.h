#pragma once
// An open polyline through `points` (at least two), shifted by the offset. Edges
// have no inside: point queries never find them, segment and ray casts and box
// overlaps do. Used for walls and chains of segments.

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }

    std::vector<ColliderShape2D> shapes() const override;
    std::string shapeProblem() const override;
    const char* typeName() const override { return "EdgeCollider2D"; }

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace engine
