/*
 * Draws the AR camera's current picture behind the scene and the outlines of the targets found in
 * it over the scene, and words the status lines. drawBackground() keeps the picture in a texture
 * and works out its scale and corner in the output. drawOutlines() places its points with those
 * stored values, so it has to come after drawBackground() in the same frame.
 */
#include "app/player/CameraView.h"

#include "engine/ar/ArRuntime.h"
#include "engine/ar/vision/CameraTrackingSource.h"
#include "engine/scene/World.h"

#include <SDL.h>

#include <algorithm>

namespace player {

using engine::ar::TrackableStatus;
using engine::ar::vision::CameraTrackingSource;

// The renderer is not owned here and must still exist at this point, since SDL frees a renderer's
// textures along with it.
CameraView::~CameraView() {
    if (texture_)
        SDL_DestroyTexture(texture_);
}

engine::Vec2 CameraView::toOutput(float x, float y) const {
    return {left_ + x * scale_, top_ + y * scale_};
}

void CameraView::drawBackground(engine::World& world, const View& view) {
    CameraTrackingSource* source = CameraTrackingSource::shown(world);
    if (!source)
        return;
    const auto& picture = source->picture();
    // A texture has a fixed size, so a picture of another size needs a new one.
    if (!texture_ || textureW_ != picture.width || textureH_ != picture.height) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(
            renderer_, picture.channels == 3 ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_RGB332,
            SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
        textureW_ = picture.width;
        textureH_ = picture.height;
        // Forces an upload into the new texture even if the frame number has not moved.
        shownFrame_ = -1;
        // With texture_ still null, the next call tries again.
        if (!texture_)
            return;
    }
    long frame = source->pipeline().framesProcessed();
    // The screen may be drawn more often than the camera gives frames; the pixels are copied only
    // when a new frame was processed.
    if (frame != shownFrame_ && picture.channels == 3) {
        SDL_UpdateTexture(texture_, nullptr, picture.pixels.data(), picture.width * 3);
        shownFrame_ = frame;
    }
    float screenW = view.scale * float(view.screenWidth),
          screenH = view.scale * float(view.screenHeight);
    // The larger ratio makes the picture cover the screen. A 640x480 picture on a 400x800 screen
    // gives max(0.625, 1.667) = 1.667, so it is drawn about 1067 wide and 800 high.
    scale_ = std::max(screenW / float(picture.width), screenH / float(picture.height));
    // Centres the picture: in that example left_ is (400 - 1067) / 2, about 333 left of the
    // screen's edge, and top_ is the screen's own top.
    left_ = view.left + (screenW - float(picture.width) * scale_) / 2;
    top_ = view.top + (screenH - float(picture.height) * scale_) / 2;
    SDL_FRect place{left_, top_, float(picture.width) * scale_, float(picture.height) * scale_};
    SDL_RenderCopyF(renderer_, texture_, nullptr, &place);
}

void CameraView::drawOutlines(engine::World& world, const View& /*view*/) {
    CameraTrackingSource* source = CameraTrackingSource::shown(world);
    if (!source)
        return;
    for (const auto& seen : source->seen()) {
        // Without a valid pose the corners mean nothing to draw.
        if (!seen.pose.valid)
            continue;
        switch (seen.status) {
        case TrackableStatus::Tracked:
            SDL_SetRenderDrawColor(renderer_, 60, 230, 90, 255);
            break;
        case TrackableStatus::Detected:
            SDL_SetRenderDrawColor(renderer_, 250, 220, 40, 255);
            break;
        default:
            SDL_SetRenderDrawColor(renderer_, 250, 140, 30, 255);
            break;
        }
        // A line a few pixels wide: the outline drawn at small offsets.
        for (float d = -1.5f; d <= 1.5f; d += 1.0f) {
            // Four passes, at -1.5, -0.5, 0.5 and 1.5 pixels, each shifted by the same amount in x
            // and y. Five points make a closed outline because the last is corner 0 again.
            SDL_FPoint points[5];
            for (int i = 0; i < 5; ++i) {
                auto& c = seen.pose.corners[size_t(i % 4)];
                engine::Vec2 p = toOutput(c[0], c[1]);
                points[i] = {p.x + d, p.y + d};
            }
            SDL_RenderDrawLinesF(renderer_, points, 5);
        }
    }
}

// Uses find(), not shown() as the drawing does, so that it can also report a source while no AR
// camera is active.
std::vector<std::string> CameraView::status(engine::World& world) const {
    auto* source = CameraTrackingSource::find(world);
    if (!source)
        return {};
    std::string line = "camera: " + source->feed().describe();
    // An ended feed is reported first; the missing AR camera is named only while the feed still
    // runs.
    if (source->ended())
        line += " (ended)";
    else if (!engine::ar::runtime(world).cameraActive())
        line += " (no AR camera in the scene)";
    std::vector<std::string> lines{line};
    std::string seen;
    for (const auto& s : source->seen())
        seen += (seen.empty() ? "" : ", ") + s.name + " " + engine::ar::statusName(s.status);
    // The line about targets appears only while the AR camera is active, as otherwise "no target
    // in view" would mislead.
    if (engine::ar::runtime(world).cameraActive())
        lines.push_back(seen.empty() ? "no target in view" : seen);
    return lines;
}

} // namespace player
