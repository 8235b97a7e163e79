#pragma once

#include <string>

namespace Brivel::Audio {

// A loop region of one sound file, in frames.
class LoopPoint {
public:
    LoopPoint() = default;
    LoopPoint(std::string fileName, int startPoint, int endPoint)
        : fileName_(std::move(fileName)), startPoint_(startPoint), endPoint_(endPoint) {}

    const std::string& FileName() const { return fileName_; }
    int Start() const { return startPoint_; }
    int End() const { return endPoint_; }

private:
    std::string fileName_;
    int startPoint_ = 0;
    int endPoint_ = 0;
};

}  // namespace Brivel::Audio
