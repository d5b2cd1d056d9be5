#pragma once
// Pictures for printed image targets that a camera can find: a dense, seeded collage of
// shapes of every size and colour (many high-contrast corners, no flat areas, nothing
// repeated), with the target's room and kind printed large on a see-through band so
// that a person can tell the prints apart.
//
// The picture depends only on the target's name and size: the same name gives the same
// PNG bytes on every run (the seed is a hash of the name; no library random source is
// used). "restRoom_start" is labelled "restRoom" over "START"; a name without "_" is
// printed whole.

#include <string>

namespace engine::ar {

struct TargetPictureRequest {
    std::string name; // the target's name: seed and label
    int width = 640;  // pixels
    int height = 640;
};

// The picture as PNG bytes; empty with `error` set when cairo cannot make it (a size
// below 64 or above 8192 pixels a side is refused).
std::string targetPicturePng(const TargetPictureRequest& request, std::string& error);

// The label printed on the picture: {room, kind}; kind is empty for a name without "_".
struct TargetLabel {
    std::string room;
    std::string kind;
};
TargetLabel targetLabel(const std::string& name);

} // namespace engine::ar
