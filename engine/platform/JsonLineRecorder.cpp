/*
 * Passes lines from the caller to at most one worker job per recorder, which keeps them in order.
 * Append queues the serialised record, and the call that finds no writer active starts WriteAll on
 * the thread pool. The job shares ownership of the Queue, so destroying the recorder does not pull
 * it away from a running write.
 */
#include "engine/platform/JsonLineRecorder.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/platform/StandInFiles.h"
#include "engine/tasks/ThreadPool.h"

namespace fs = std::filesystem;

namespace Engine::Platform {

struct JsonLineRecorder::Queue {
    mutable std::mutex mutex;
    std::deque<std::pair<fs::path, std::string>> pending;
    bool writing = false;

    // On a worker: writes until nothing is left, runs of lines for one file at a time.
    void WriteAll() {
        std::unique_lock lock(mutex);
        while (!pending.empty()) {
            const fs::path file = pending.front().first;
            std::vector<std::string> lines;
            // Files a, a, b, a give three appends of 2, 1 and 1 lines; only neighbours are joined,
            // so the order holds.
            while (!pending.empty() && pending.front().first == file) {
                lines.push_back(std::move(pending.front().second));
                pending.pop_front();
            }
            // Released during the disk work so that Append and IsIdle need not wait for it.
            lock.unlock();
            try {
                StandInFiles::AppendLines(file, lines);
            } catch (const std::exception& e) {
                Debug::LogWarning("A record for " + file.string() + " was dropped: " + e.what());
            }
            lock.lock();
        }
        // Cleared under the same lock that saw the queue empty. A line added later therefore finds
        // no writer and starts a new job, and none is left stranded.
        writing = false;
    }
};

JsonLineRecorder::JsonLineRecorder(std::string fileName)
    : fileName_(std::move(fileName)), queue_(std::make_shared<Queue>()) {}

JsonLineRecorder::~JsonLineRecorder() = default;

fs::path JsonLineRecorder::File() const { return Paths::persistentDataPath() / "platform" / fileName_; }

void JsonLineRecorder::Append(const nlohmann::ordered_json& record) {
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    bool start = false;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->pending.emplace_back(File(), std::move(line));
        if (!queue_->writing) {
            queue_->writing = true;
            start = true;
        }
    }
    if (start) {
        (void)ThreadPool::Run([queue = queue_] { queue->WriteAll(); });
    }
}

bool JsonLineRecorder::IsIdle() const {
    std::lock_guard lock(queue_->mutex);
    // An empty queue alone is not enough: the last lines leave it before they are written.
    return !queue_->writing && queue_->pending.empty();
}

}  // namespace Engine::Platform
