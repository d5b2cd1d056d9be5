#pragma once
// One image target of a loaded dataset: the name the scene's image-target components
// are matched by, the image file it was made from and its printed width.

#include <string>

namespace engine::ar {

class DataSet;

struct Trackable {
    std::string name;
    // Absolute path of the target's image file.
    std::string image;
    // Printed width in metres; the height follows from the image's proportions.
    float width = 0.0f;
    // Pixel size of the image when its format tells it (PNG), else 0.
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Unique in the run.
    int id = 0;
    DataSet* dataSet = nullptr;
};

} // namespace engine::ar
