#pragma once
// A trail behind a moving object: while emitting, the object's world position is
// added after every frame once it has moved minVertexDistance from the last point;
// points older than `time` seconds fade out and go. Width and colour run from the
// newest point (start) to the oldest (end).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class Material;

class TrailRenderer : public Component {
public:
    struct Point {
        Vec3 position;
        double time = 0;
    };

    float time = 1.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    int sortingOrder = 0;
    Material* material = nullptr;

    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void clear() { points_.clear(); }

    void onEnable() override;
    void lateUpdate() override;

private:
    void addPoint(double now);
    std::vector<Point> points_;
};

} // namespace engine
