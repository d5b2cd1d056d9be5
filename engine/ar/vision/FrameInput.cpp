/*
 * Turns a camera device, a video file or a folder of pictures into one pull interface: open checks
 * the input and gives a readable reason on failure, then frameAt answers New with a picture, Same
 * or Ended. Videos and folders map the caller's time to a frame number at their rate, while a
 * device ignores the time and gives the newest picture its reader thread has taken. Devices and
 * videos go through Capture, which wraps the video module; folders decode a picture when its turn
 * comes. parseCameraFeed picks the kind from text and makeFrameInput builds the matching object.
 */
#include "engine/ar/vision/FrameInput.h"

#include "engine/ar/vision/VideoModule.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/media/ImageFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace engine::ar::vision {

namespace {

constexpr double kDefaultRate = 30.0;

// An open camera or video of the video module, closed with it.
class Capture {
public:
    Capture() = default;
    // A copy would hold the same video and close it a second time.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture() { reset(); }

    // Loads the module when it is not yet; false with the reason when it is missing.
    bool load(std::string& error) {
        // load must succeed before either open call, since they use module_ unchecked; rate, skip
        // and read need an open video besides.
        module_ = videoModule(error);
        return module_ != nullptr;
    }
    bool openDevice(int device, int width, int height) {
        reset();
        video_ = module_->openDevice(device, width, height);
        return video_ != nullptr;
    }
    bool openFile(const std::string& path) {
        reset();
        video_ = module_->openFile(path.c_str());
        return video_ != nullptr;
    }
    double rate() const { return module_->rate(video_); }
    bool skip() { return module_->skip(video_) != 0; }
    // The next frame into `out`; false at the end or when nothing came.
    bool read(FrameImage& out) {
        int w = 0, h = 0, channels = 0;
        size_t stride = 0;
        const uint8_t* data = module_->read(video_, &w, &h, &channels, &stride);
        if (!data || w <= 0 || h <= 0 || channels <= 0)
            return false;
        out.width = w;
        out.height = h;
        out.channels = channels;
        // Rows from the module may be padded, while FrameImage rows are packed: 640 pixels of 3
        // channels take 1920 bytes, so with a stride of 2048 the copy leaves out the last 128 of
        // each row.
        size_t row = size_t(w) * size_t(channels);
        out.pixels.resize(row * size_t(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(out.pixels.data() + size_t(y) * row, data + size_t(y) * stride, row);
        return true;
    }

private:
    void reset() {
        if (video_)
            module_->close(video_);
        video_ = nullptr;
    }

    const VideoModule* module_ = nullptr;
    RqVideo* video_ = nullptr;
};

// The frame index at `time` for `rate` frames a second (a hair of slack so that a
// clock stepping exactly 1/rate lands on each frame, not just before it).
long frameIndex(double time, double rate) {
    // At 30 frames a second a time of 0.5 gives 15; a product of 2.9999999 becomes 3.0000009 with
    // the slack and gives 3, not 2. Times before 0 count as frame 0.
    return time < 0 ? 0 : long(std::floor(time * rate + 1e-6));
}

// Why a file cannot be opened for reading, or "".
std::string unreadable(const std::string& path, const char* what) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        return cat("no ", what, " ", path, " (no such file)");
    // A FIFO or a socket is never opened: the reader would wait for a writer for ever.
    if (auto type = fs::status(path, ec).type();
        type != fs::file_type::regular && type != fs::file_type::character)
        return cat("the ", what, " ", path, " is ", fileTypeName(type), ", not a regular file");
    if (::access(path.c_str(), R_OK) != 0)
        return cat("the ", what, " ", path, " cannot be read (permission denied)");
    return {};
}

// The camera is read on its own thread, so a slow device does not hold up frameAt. Thread and
// caller share latest_, latestSeq_, failed_ and warning_ under mutex_; a picture not fetched in
// time is replaced by the next.
class DeviceInput : public FrameInput {
public:
    explicit DeviceInput(int device) : device_(device) {}
    ~DeviceInput() override {
        // The thread uses capture_ and the mutex, so it must finish before the members go. It
        // looks at the flag between reads, so the join can take one read plus a 30 ms pause. When
        // open failed there is no thread to join.
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
    }

    bool open(std::string& error) override {
        std::string node = cat("/dev/video", device_);
        std::error_code ec;
        if (!fs::exists(node, ec)) {
            error = cat("no camera: there is no camera device ", device_, " (", node, ")");
            return false;
        }
        if (::access(node.c_str(), R_OK | W_OK) != 0) {
            error = cat("no permission to use the camera ", node,
                        " (the user needs to be in the group that owns it, usually 'video')");
            return false;
        }
        if (!capture_.load(error))
            return false;
        if (!capture_.openDevice(device_, 640, 480)) {
            error = cat("the camera ", node, " did not open (busy, or not a capture device)");
            return false;
        }
        reader_ = std::thread([this] { read(); });
        return true;
    }

    FrameResult frameAt(double /*time*/, FrameImage& out) override {
        std::lock_guard lock(mutex_);
        // A last picture not yet fetched is given out before the end is told.
        if (failed_ && latestSeq_ == givenSeq_)
            return FrameResult::Ended;
        if (latestSeq_ == givenSeq_)
            return FrameResult::Same;
        // If the thread went from 5 to 8 since the last call, the caller gets picture 8 and never
        // sees 6 or 7.
        givenSeq_ = latestSeq_;
        out = latest_;
        return FrameResult::New;
    }

    std::string takeWarning() override {
        std::lock_guard lock(mutex_);
        return std::exchange(warning_, {});
    }
    std::string lastFrameName() const override { return cat("the picture of /dev/video", device_); }

private:
    void read() {
        FrameImage frame;
        int failures = 0;
        while (!stop_) {
            // The wait for the device happens outside the lock, so it does not block frameAt.
            if (!capture_.read(frame)) {
                // A camera that gives nothing for a couple of seconds has gone.
                if (++failures > 60) {
                    std::lock_guard lock(mutex_);
                    failed_ = true;
                    warning_ = cat("the camera /dev/video", device_, " stopped giving pictures");
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                continue;
            }
            // Only failures in a row count: the 61st ends the thread, after 60 pauses of 30 ms, at
            // least 1.8 seconds.
            failures = 0;
            std::lock_guard lock(mutex_);
            // Swapping hands the old buffer back for the next read to refill, with no pixels
            // copied under the lock.
            std::swap(frame, latest_);
            ++latestSeq_;
        }
    }

    int device_;
    Capture capture_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    FrameImage latest_;
    long latestSeq_ = 0, givenSeq_ = 0;
    bool failed_ = false;
};

// Decodes forward only: at_ is the index of the last frame decoded, -1 before the first, and a
// time that goes back gives Same.
class VideoInput : public FrameInput {
public:
    VideoInput(std::string path, double rate) : path_(std::move(path)), rate_(rate) {}

    bool open(std::string& error) override {
        if (error = unreadable(path_, "video file"); !error.empty())
            return false;
        if (!capture_.load(error))
            return false;
        // FFmpeg reads every common container; the built-in reader takes Motion-JPEG
        // files when FFmpeg is missing.
        if (!capture_.openFile(path_)) {
            error = cat("the video file ", path_, " cannot be read (not a video, or a format ",
                        "this build cannot decode)");
            return false;
        }
        if (rate_ <= 0) {
            // A rate given by the caller wins. The file's own is taken when above 0 and below
            // 1000, else the default.
            double own = capture_.rate();
            rate_ = own > 0 && own < 1000 ? own : kDefaultRate;
        }
        return true;
    }

    FrameResult frameAt(double time, FrameImage& out) override {
        if (ended_)
            return FrameResult::Ended;
        long want = frameIndex(time, rate_);
        if (want <= at_)
            return FrameResult::Same;
        // Frames the clock stepped over are decoded past, not shown.
        while (at_ + 1 < want) {
            // With at_ at 4 and frame 8 wanted, 5, 6 and 7 are skipped and 8 is read below.
            if (!capture_.skip())
                return end();
            ++at_;
        }
        if (!capture_.read(out))
            return end();
        ++at_;
        return FrameResult::New;
    }

    std::string lastFrameName() const override { return cat("frame ", at_, " of ", path_); }

private:
    FrameResult end() {
        ended_ = true;
        // at_ counts from 0, so a last frame 9 means 10 frames.
        warning_ = cat("the video ", path_, " ended after ", at_ + 1, " frames");
        return FrameResult::Ended;
    }

    std::string path_;
    double rate_;
    Capture capture_;
    long at_ = -1;
    bool ended_ = false;
};

bool isPictureFile(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static const char* kinds[] = {".png", ".jpg", ".jpeg"};
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return ext == k; });
}

// Lists the files once in open and decodes one only when its turn comes. Pictures the clock steps
// over are not read at all.
class FolderInput : public FrameInput {
public:
    FolderInput(std::string path, double rate)
        : path_(std::move(path)), rate_(rate > 0 ? rate : kDefaultRate) {}

    bool open(std::string& error) override {
        std::error_code ec;
        if (::access(path_.c_str(), R_OK | X_OK) != 0) {
            error = cat("the folder ", path_, " cannot be read (permission denied)");
            return false;
        }
        // The listing's own error (the folder cannot be read) is kept apart from each
        // entry's: an entry that cannot be looked at is left out, whatever its place.
        std::vector<std::string> skipped;
        fs::directory_iterator it(path_, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const fs::directory_entry& e = *it;
            if (!isPictureFile(e.path()))
                continue;
            std::error_code entry;
            fs::file_status status = e.status(entry);
            if (entry || status.type() == fs::file_type::not_found) {
                skipped.push_back(cat(e.path().filename().string(), " (",
                                      entry ? entry.message() : "a link to nothing", ")"));
                continue;
            }
            // The status follows links, so a link to a picture is taken; a folder named like a
            // picture is dropped without a warning.
            if (status.type() == fs::file_type::regular)
                files_.push_back(e.path().string());
        }
        // The loop also stops on an error, so a listing cut short is refused rather than played as
        // if complete.
        if (ec) {
            error = cat("the folder ", path_, " cannot be read: ", ec.message());
            return false;
        }
        if (!skipped.empty()) {
            std::sort(skipped.begin(), skipped.end());
            std::string list;
            for (auto& s : skipped)
                list += (list.empty() ? "" : ", ") + s;
            warning_ = cat("left out of ", path_, " the pictures that cannot be looked at: ", list);
        }
        if (files_.empty()) {
            error = cat("the folder ", path_, " holds no picture files (PNG or JPEG)");
            return false;
        }
        // A directory lists in no fixed order; sorting makes runs repeatable. The order is by
        // characters, so p10.png comes before p2.png.
        std::sort(files_.begin(), files_.end());
        return true;
    }

    FrameResult frameAt(double time, FrameImage& out) override {
        long want = frameIndex(time, rate_);
        if (want >= long(files_.size())) {
            if (!ended_) {
                ended_ = true;
                warning_ = cat("the last of the ", files_.size(), " pictures of ", path_,
                               " has been shown");
            }
            return FrameResult::Ended;
        }
        if (want == at_)
            return FrameResult::Same;
        // Set before decoding, so a broken file is tried once, not on every call, and
        // lastFrameName names it.
        at_ = want;
        media::DecodedImage picture;
        std::string why;
        if (!media::readImageFile(files_[size_t(want)], media::PixelLayout::Bgr, picture, why)) {
            warning_ = cat(why, "; the view is empty");
            // An empty picture counts as New so that the caller does not keep the previous one in
            // view.
            out = {};
            return FrameResult::New;
        }
        out.width = picture.width;
        out.height = picture.height;
        out.channels = picture.channels;
        out.pixels = std::move(picture.pixels);
        return FrameResult::New;
    }

    std::string lastFrameName() const override {
        return at_ >= 0 && at_ < long(files_.size()) ? files_[size_t(at_)] : path_;
    }

private:
    std::string path_;
    double rate_;
    std::vector<std::string> files_;
    long at_ = -1;
    bool ended_ = false;
};

} // namespace

std::string CameraFeed::describe() const {
    switch (kind) {
    case Kind::Device:
        return cat("camera /dev/video", device);
    case Kind::Video:
        return cat("video ", path);
    case Kind::Folder:
        return cat("pictures of ", path);
    }
    return {};
}

std::optional<CameraFeed> parseCameraFeed(const std::string& text, std::string& error) {
    CameraFeed feed;
    if (text.empty()) {
        error = "give a camera number, a video file or a folder of pictures";
        return std::nullopt;
    }
    // All digits means a device, so a folder called 12 needs a path such as ./12.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // Three digits at most also keeps stoi in range; 0007 is refused as well.
        if (text.size() > 3) {
            error = cat("no camera device has the number ", text);
            return std::nullopt;
        }
        feed.device = std::stoi(text);
        return feed;
    }
    std::error_code ec;
    // A path that does not exist is taken as a video, whose open then tells that the file is
    // missing.
    feed.kind = fs::is_directory(text, ec) ? CameraFeed::Kind::Folder : CameraFeed::Kind::Video;
    feed.path = text;
    return feed;
}

std::unique_ptr<FrameInput> makeFrameInput(const CameraFeed& feed) {
    switch (feed.kind) {
    case CameraFeed::Kind::Device:
#ifdef __EMSCRIPTEN__
        return makeBrowserCamera(); // the page's camera, whatever the number
#else
        return std::make_unique<DeviceInput>(feed.device);
#endif
    case CameraFeed::Kind::Video:
        return std::make_unique<VideoInput>(feed.path, feed.rate);
    case CameraFeed::Kind::Folder:
        return std::make_unique<FolderInput>(feed.path, feed.rate);
    }
    return nullptr;
}

// Tries nodes 0 to 9 and asks for a real picture, as a node that opens need not give one. The
// probe closes the device when it goes out of scope, before the caller opens it anew.
std::optional<int> firstWorkingCamera() {
    for (int n = 0; n < 10; ++n) {
        std::string node = cat("/dev/video", n);
        std::error_code ec;
        if (!fs::exists(node, ec) || ::access(node.c_str(), R_OK | W_OK) != 0)
            continue;
        Capture probe;
        FrameImage frame;
        std::string error;
        // Without the module no further node could work either, so the search stops.
        if (!probe.load(error))
            return std::nullopt;
        if (probe.openDevice(n, 640, 480) && probe.read(frame))
            return n;
    }
    return std::nullopt;
}

} // namespace engine::ar::vision
