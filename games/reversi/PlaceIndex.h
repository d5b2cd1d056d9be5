#pragma once
// Points of a board kept by the square they fall in, so that "is there one within this
// distance of a point" looks at one to four squares instead of every point. The squares
// must be wider than twice the distance (the board uses its cell width).

#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace game {

class PlaceIndex {
public:
    // Empties the index and sets the width of its squares.
    void reset(float square) {
        square_ = std::isfinite(square) && square > 1e-3f ? square : 1.0f;
        squares_.clear();
    }
    void add(engine::Vec2 p) {
        if (std::isfinite(p.x) && std::isfinite(p.y))
            squares_[key(squareOf(p.x), squareOf(p.y))].push_back(p);
    }
    // Whether a point lies closer to `p` than `distance` (squared distance below its square).
    bool near(engine::Vec2 p, float distance) const {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false; // such a point is at no distance from anything
        const int64_t x0 = squareOf(p.x - distance), x1 = squareOf(p.x + distance);
        const int64_t y0 = squareOf(p.y - distance), y1 = squareOf(p.y + distance);
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y) {
                auto it = squares_.find(key(x, y));
                if (it == squares_.end())
                    continue;
                for (engine::Vec2 q : it->second)
                    if ((q - p).sqrLength() < distance * distance)
                        return true;
            }
        return false;
    }

private:
    int64_t squareOf(float v) const {
        double s = std::floor(static_cast<double>(v) / square_);
        return static_cast<int64_t>(std::fmax(-2e9, std::fmin(2e9, s)));
    }
    static int64_t key(int64_t x, int64_t y) { return x * 4'000'000'003LL + y; }

    float square_ = 1.0f;
    std::unordered_map<int64_t, std::vector<engine::Vec2>> squares_;
};

} // namespace game
