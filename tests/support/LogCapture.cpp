/*
 * Swaps a recording handler into Debug and answers queries about what it recorded. The handler and
 * the capture own one store together, and both sides take its mutex, so threads can log while a
 * test asks. Nested captures must end in reverse order of creation, since each puts back the
 * handler it found.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <mutex>

namespace Engine::Testing {

// Shared with the installed handler, which a worker thread may still be running when the capture
// ends.
struct LogCapture::Store {
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

LogCapture::LogCapture() : store_(std::make_shared<Store>()), previous_(Debug::logHandler()) {
    // The lambda holds the store by value, not `this`, so a late call appends to memory it
    // co-owns.
    Debug::SetLogHandler([store = store_](LogType type, const std::string& message, const Object* context) {
        std::lock_guard lock(store->mutex);
        store->entries.push_back({type, message, context});
    });
}

LogCapture::~LogCapture() { Debug::SetLogHandler(std::move(previous_)); }

// Returns a copy, which the caller can walk without the lock while more entries arrive.
std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(store_->mutex);
    return store_->entries;
}

std::size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(store_->mutex);
    return static_cast<std::size_t>(std::count_if(store_->entries.begin(), store_->entries.end(),
                                                  [type](const Entry& e) { return e.type == type; }));
}

std::size_t LogCapture::Count() const {
    std::lock_guard lock(store_->mutex);
    return store_->entries.size();
}

// An empty substring matches as soon as one entry exists.
bool LogCapture::Contains(std::string_view substring) const {
    std::lock_guard lock(store_->mutex);
    return std::any_of(store_->entries.begin(), store_->entries.end(),
                       [&](const Entry& e) { return e.message.find(substring) != std::string::npos; });
}

bool LogCapture::Contains(LogType type, std::string_view substring) const {
    std::lock_guard lock(store_->mutex);
    return std::any_of(store_->entries.begin(), store_->entries.end(), [&](const Entry& e) {
        return e.type == type && e.message.find(substring) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(store_->mutex);
    store_->entries.clear();
}

}  // namespace Engine::Testing
