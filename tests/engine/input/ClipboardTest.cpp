/*
 * Checks the copy buffer behind GUIUtility, first with its built-in storage and then with a
 * plugged ClipboardBackend. With a backend set, reads and writes go through to it, and text that
 * is not valid UTF-8 comes back repaired. Dropping the backend or starting a new TestClock leaves
 * an empty buffer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/ClipboardBackend.h"
#include "engine/input/GUIUtility.h"

using namespace Engine;

namespace {

// A desktop clipboard stand-in that records what reaches it.
class RecordingClipboard final : public ClipboardBackend {
public:
    std::string GetText() override { return text; }
    void SetText(const std::string& value) override {
        text = value;
        // Keeps each write in order, so a test can tell a write made through GUIUtility from text
        // assigned directly.
        writes.push_back(value);
    }
    std::string text;
    std::vector<std::string> writes;
};

}  // namespace

TEST(ClipboardTest, KeepsTheCopiedText) {
    TestClock clock;
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
    GUIUtility::SetSystemCopyBuffer("メッセージ \xF0\x9F\x98\x80");
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "メッセージ \xF0\x9F\x98\x80");
    // The literal is split because 'b' is a hex digit and would be read as part of the escape. C3
    // opens a two-byte sequence that 'b' cannot complete, so it becomes U+FFFD (EF BF BD) and 'b'
    // survives.
    GUIUtility::SetSystemCopyBuffer("a\xC3" "b");
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "a\xEF\xBF\xBD" "b");
}

TEST(ClipboardTest, APluggedBackendHoldsTheBuffer) {
    TestClock clock;
    GUIUtility::SetSystemCopyBuffer("in process");
    auto desktop = std::make_shared<RecordingClipboard>();
    desktop->text = "from another app";
    GUIUtility::SetClipboardBackend(desktop);
    EXPECT_EQ(GUIUtility::clipboardBackend(), desktop);
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "from another app");
    GUIUtility::SetSystemCopyBuffer("copied");
    EXPECT_EQ(desktop->writes, (std::vector<std::string>{"copied"}));
    // Set behind GUIUtility's back, so the repair has to happen on reading.
    desktop->text = "bad \xFF";
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "bad \xEF\xBF\xBD");

    GUIUtility::SetClipboardBackend(nullptr);
    EXPECT_NE(GUIUtility::clipboardBackend(), desktop);
    // The earlier "in process" text does not come back once the backend is gone.
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
}

TEST(ClipboardTest, ShutdownEmptiesTheBuffer) {
    auto desktop = std::make_shared<RecordingClipboard>();
    {
        TestClock clock;
        GUIUtility::SetClipboardBackend(desktop);
        GUIUtility::SetSystemCopyBuffer("left over");
    }
    TestClock clock;
    EXPECT_NE(GUIUtility::clipboardBackend(), desktop);
    EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
}
