// The camera of the browser build: the page reads the camera (getUserMedia, the rear
// camera preferred) and hands each new picture to roomquest_camera_frame, which keeps
// the newest one; the camera source takes it on its next frame, as it takes a camera
// device's newest picture on the desktop. The page tells of a refused or missing camera
// with roomquest_camera_trouble.
#ifdef __EMSCRIPTEN__

#include "engine/ar/vision/FrameInput.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

namespace engine::ar::vision {
namespace {

struct Shared {
    FrameImage newest;
    long serial = 0;
    std::string trouble;
};

Shared& shared() {
    static Shared s;
    return s;
}

class BrowserCamera : public FrameInput {
public:
    // Opens whatever the page has said: a refusal that came before AR started is told
    // as the warning of the first frame, as one that comes later is, so that AR starts
    // and the target cards and the prompt find targets either way.
    bool open(std::string&) override { return true; }
    FrameResult frameAt(double, FrameImage& out) override {
        Shared& s = shared();
        if (!s.trouble.empty() && !told_) {
            warning_ = s.trouble;
            told_ = true;
        }
        if (s.serial == seen_)
            return FrameResult::Same;
        seen_ = s.serial;
        out = s.newest;
        return FrameResult::New;
    }
    std::string lastFrameName() const override { return "the page's camera"; }

private:
    long seen_ = 0;
    bool told_ = false;
};

} // namespace

std::unique_ptr<FrameInput> makeBrowserCamera() {
    return std::make_unique<BrowserCamera>();
}

} // namespace engine::ar::vision

// A picture of the page's camera, `width` x `height` pixels of red, green, blue and
// alpha bytes, rows packed.
extern "C" EMSCRIPTEN_KEEPALIVE void roomquest_camera_frame(const uint8_t* rgba, int width,
                                                            int height) {
    using namespace engine::ar::vision;
    if (!rgba || width <= 0 || height <= 0)
        return;
    FrameImage& f = shared().newest;
    f.width = width;
    f.height = height;
    f.channels = 3;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    f.pixels.resize(n * 3);
    for (size_t i = 0; i < n; ++i) {
        f.pixels[i * 3] = rgba[i * 4 + 2];
        f.pixels[i * 3 + 1] = rgba[i * 4 + 1];
        f.pixels[i * 3 + 2] = rgba[i * 4];
    }
    ++shared().serial;
}

// 1: the camera was refused; 2: the browser has none (or gives the page none).
extern "C" EMSCRIPTEN_KEEPALIVE void roomquest_camera_trouble(int what) {
    engine::ar::vision::shared().trouble =
        what == 1 ? "the camera was refused: the target cards and the typed target prompt "
                    "still find targets"
                  : "no camera: the browser gives the page none; the target cards and the "
                    "typed target prompt still find targets";
}

#endif
