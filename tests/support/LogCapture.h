#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

namespace Engine::Testing {

// Captures every delivered log entry for its lifetime instead of writing it out; the previous
// handler comes back on destruction. Entries may arrive from any thread.
class LogCapture {
public:
    struct Entry {
        LogType type;
        std::string message;
        const Object* context;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    std::size_t Count(LogType type) const;
    std::size_t Count() const;
    // Whether any entry's message contains the text (of the given type).
    bool Contains(std::string_view substring) const;
    bool Contains(LogType type, std::string_view substring) const;
    void Clear();

private:
    struct Store;
    std::shared_ptr<Store> store_;
    Debug::LogHandler previous_;
};

}  // namespace Engine::Testing
