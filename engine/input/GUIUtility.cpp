/*
 * Reads and writes the clipboard through a replaceable backend, held in one process-wide state
 * that starts with an in-memory buffer. Text passes through a UTF-16 round trip in both
 * directions, so neither the caller nor the backend receives ill-formed UTF-8.
 */
#include "engine/input/GUIUtility.h"

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Utf16.h"
#include "engine/input/ClipboardBackend.h"

namespace Engine {
namespace {

class InProcessClipboard final : public ClipboardBackend {
public:
    std::string GetText() override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

class ClipboardState {
public:
    ClipboardState()
        : backend_(std::make_shared<InProcessClipboard>()),
          shutdown_(Application::OnShutdown([this] { backend_ = std::make_shared<InProcessClipboard>(); })) {}

    std::shared_ptr<ClipboardBackend> backend_;

private:
    PlayerLoopRegistration shutdown_;
};

ClipboardState& Clipboard() {
    static ClipboardState state;
    return state;
}

}  // namespace

std::string GUIUtility::systemCopyBuffer() {
    ENGINE_ASSERT_MAIN_THREAD("GUIUtility::systemCopyBuffer");
    // The local shared pointer keeps the backend alive until the call ends, even if the backend
    // causes itself to be replaced meanwhile.
    const auto backend = Clipboard().backend_;
    return ToUtf8(ToUtf16(backend->GetText()));
}

void GUIUtility::SetSystemCopyBuffer(std::string_view text) {
    ENGINE_ASSERT_MAIN_THREAD("GUIUtility::SetSystemCopyBuffer");
    const auto backend = Clipboard().backend_;
    backend->SetText(ToUtf8(ToUtf16(text)));
}

void GUIUtility::SetClipboardBackend(std::shared_ptr<ClipboardBackend> backend) {
    ENGINE_ASSERT_MAIN_THREAD("GUIUtility::SetClipboardBackend");
    // Null is turned into a new buffer here, which is why the other functions use the backend
    // without checking it.
    Clipboard().backend_ = backend ? std::move(backend) : std::make_shared<InProcessClipboard>();
}

std::shared_ptr<ClipboardBackend> GUIUtility::clipboardBackend() {
    ENGINE_ASSERT_MAIN_THREAD("GUIUtility::clipboardBackend");
    return Clipboard().backend_;
}

}  // namespace Engine
