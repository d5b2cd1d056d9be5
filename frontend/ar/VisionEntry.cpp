// The vision module's entry point: what the front end calls in it.

#include "frontend/ar/TargetsCommand.h"
#include "frontend/ar/VisionModule.h"

#include "engine/ar/vision/CameraTrackingSource.h"

extern "C" __attribute__((visibility("default"))) const engine::ar::VisionModule*
rq_vision_module() {
    using namespace engine::ar;
    static const VisionModule module{
        .interface = kVisionInterface,
        .cameraSource = [](const vision::CameraFeed& feed) -> std::unique_ptr<TrackingSource> {
            return std::make_unique<vision::CameraTrackingSource>(feed);
        },
#ifdef __EMSCRIPTEN__
        .targets = nullptr, // the browser build has no targets command
#else
        .targets = targetsCommand,
#endif
        .rateTargets = rateTargets,
    };
    return &module;
}
