#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine::Platform {

// Appends one JSON object per line to a file of the stand-ins' folder
// (<persistent data>/platform/<fileName>), off the main thread and in the order of the calls.
// A line that cannot be written is logged by file name (never its contents) and dropped.
class JsonLineRecorder {
public:
    explicit JsonLineRecorder(std::string fileName);
    ~JsonLineRecorder();
    JsonLineRecorder(const JsonLineRecorder&) = delete;
    JsonLineRecorder& operator=(const JsonLineRecorder&) = delete;

    // Main thread: the file is chosen now, under the data folder of the moment.
    void Append(const nlohmann::ordered_json& record);
    // Nothing is waiting to be written. Any thread.
    bool IsIdle() const;
    // The file the next record goes to.
    std::filesystem::path File() const;

private:
    struct Queue;
    std::string fileName_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace Engine::Platform
