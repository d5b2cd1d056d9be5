#pragma once
// A polyline: points in world space or in the object's local space, a width and a
// colour that run from the start to the end of the line, optionally closed.
// Reading or writing a point outside the list is refused with an error line.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class Material;

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int sortingOrder = 0;
    Material* material = nullptr;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void setPositionCount(int count);
    // Inline: beams set their points every frame.
    void setPosition(int index, Vec3 p) {
        if (static_cast<size_t>(index) < positions.size())
            positions[static_cast<size_t>(index)] = p;
        else
            refusePoint(index);
    }
    Vec3 getPosition(int index) const {
        if (static_cast<size_t>(index) < positions.size())
            return positions[static_cast<size_t>(index)];
        refusePoint(index);
        return {};
    }
    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // Point i in world space, whatever the line's space.
    Vec3 worldPosition(int index) const;
    // Width and colour at t in [0, 1] along the line.
    float widthAt(float t) const;
    Color colorAt(float t) const;

private:
    void refusePoint(int index) const;
};

} // namespace engine
