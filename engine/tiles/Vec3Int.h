#pragma once
// A cell of a grid: integer x, y (and z, 0 on flat boards).

#include <compare>
#include <cstddef>
#include <functional>

namespace engine {

struct Vec3Int {
    int x = 0, y = 0, z = 0;
    constexpr Vec3Int() = default;
    constexpr Vec3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3Int operator+(Vec3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3Int operator-(Vec3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr auto operator<=>(const Vec3Int&) const = default;
};

} // namespace engine

template <> struct std::hash<engine::Vec3Int> {
    size_t operator()(const engine::Vec3Int& v) const noexcept {
        size_t h = std::hash<int>()(v.x);
        h = h * 1000003u ^ std::hash<int>()(v.y);
        return h * 1000003u ^ std::hash<int>()(v.z);
    }
};
