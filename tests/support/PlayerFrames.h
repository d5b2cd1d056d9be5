#pragma once
// Camera frames as a player holding a tablet gets them, made apart from the vision
// tests' own frames (SyntheticFrames) so that the recogniser is not measured on what
// it was tuned with: the demo's printed targets seen through a 70° camera at a given
// size in the frame (the square root of the print's area there, in pixels), tilted,
// turned and placed anywhere in the view, in 640 x 480, 1280 x 720 or 1920 x 1080,
// with motion blur along a direction, a hand over part of the print, dim light with
// sensor noise, JPEG compression, and a room of clutter: printed text and decoy
// collages drawn by the project's own target generator for names in no dataset.

#include "tests/support/SyntheticFrames.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct Shot {
    int target = 0;
    double side = 160; // pixels: the square root of the print's area in the frame
    double tilt = 0;   // degrees out of the frame's plane
    double axis = 0;   // degrees: the direction it leans
    double turn = 0;   // degrees in the plane
    double cx = 0.5;   // centre, as shares of the frame
    double cy = 0.5;
    double covered = 0; // share of the print's width a hand covers, from one side
};

struct Look {
    double motionBlur = 0; // pixels of a straight smear
    double blurAngle = 0;  // degrees
    bool dim = false;      // a fifth of the light, and sensor noise
    int jpeg = 0;          // quality, 0: none
    int decoys = 0;        // decoy collages in the room
    bool text = true;      // printed text on the walls
};

class PlayerFrames {
public:
    // The prints (BGR) and the decoys (BGR pictures of no target).
    PlayerFrames(std::vector<cv::Mat> prints, std::vector<cv::Mat> decoys);

    SyntheticFrame make(int width, int height, const std::vector<Shot>& shots, const Look& look,
                        uint32_t seed) const;
    // A shot of a random place, turn and lean, the whole print in view.
    Shot randomShot(uint32_t seed, int width, int height, int target, double side, double minTilt,
                    double maxTilt) const;

    const std::vector<cv::Mat>& prints() const { return prints_; }

private:
    Quad corners(int width, int height, const Shot& shot) const;
    std::vector<cv::Mat> prints_, decoys_;
};

// The demo pack's 20 target pictures and their names (in the dataset's order).
std::vector<cv::Mat> demoTargetPictures(std::vector<std::string>* names = nullptr);
// Collages of the project's target generator for `count` names that no dataset has.
std::vector<cv::Mat> decoyPictures(int count);

} // namespace test
