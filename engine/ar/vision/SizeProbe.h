#pragma once
// How small a print the camera's recogniser still finds: the target's picture drawn in
// a plain 640 x 480 frame at falling widths, upright and leaning, each frame through
// the real recogniser with the whole set's targets (so that a look-alike of the set
// competes as it would in a room), and the smallest width at which it was found both
// ways. A print seen that wide by a camera is as far away as
// distanceForWidth() says.

#include "engine/ar/vision/Frame.h"
#include "engine/ar/vision/TargetModel.h"

#include <vector>

namespace engine::ar::vision {

// The widths tried, largest first.
inline constexpr int kProbeWidths[] = {320, 256, 200, 160, 128, 100, 80, 64, 50, 40};

// The smallest width in pixels at which `models[target]` is found from its picture
// (grey or colour), upright and leaning 40 degrees; 0 when it is not found at the
// largest.
int smallestFoundWidth(const std::vector<TargetModel>& models, size_t target,
                       const FrameView& picture);

// A typical tablet's camera: 70 degrees across a 1280-pixel-wide picture.
inline constexpr double kTabletFieldOfView = 70;
inline constexpr int kTabletPixels = 1280;

// How far away, in metres, a print `printedWidth` metres wide is seen `pixels` wide by
// that camera.
double distanceForWidth(double printedWidth, int pixels);

} // namespace engine::ar::vision
