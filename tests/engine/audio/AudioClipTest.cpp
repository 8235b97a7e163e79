/*
 * Checks how clips are created, read and written: which shapes are refused, and that data is
 * interleaved while offsets count frames. There are two ways to create a clip, one from a frame
 * count that starts out silent and one that takes ready samples, and they treat a length of zero
 * differently.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"

using namespace Engine;

namespace {

TEST(AudioClipTest, CreateRefusesImpossibleShapes) {
    struct Case {
        int frames, channels, frequency;
        const char* param;
    };
    const Case cases[] = {
        {-1, 1, 44100, "lengthSamples"},
        {10, 0, 44100, "channels"},
        {10, 1, 0, "frequency"},
        {1 << 27, 3, 44100, "lengthSamples"},  // 3 * 2^27 floats is over the cap
    };
    // Each row has one bad value, and the exception must name that parameter, not merely be
    // thrown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        try {
            AudioClip::Create("x", c.frames, c.channels, c.frequency);
            // Reached only when Create accepted the shape; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    // A clip of no frames is allowed when made by count, whereas an empty sample vector is refused
    // below.
    EXPECT_EQ(AudioClip::Create("empty", 0, 2, 8000)->samples(), 0);

    // From samples: whole frames only.
    auto taken = AudioClip::Create("taken", 2, 8000, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    // Four floats over two channels make two frames; three floats would leave half a frame and are
    // refused.
    EXPECT_EQ(taken->samples(), 2);
    EXPECT_EQ(taken->GetData(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_THROW(AudioClip::Create("odd", 2, 8000, std::vector<float>{0.1f, 0.2f, 0.3f}), ArgumentException);
    EXPECT_THROW(AudioClip::Create("none", 0, 8000, std::vector<float>{}), ArgumentException);
    EXPECT_THROW(AudioClip::Create("slow", 1, 0, std::vector<float>{0.5f}), ArgumentException);
}

TEST(AudioClipTest, SamplesGoInAndOutInterleaved) {
    TestClock clock;
    auto clip = AudioClip::Create("voice", 4, 2, 8000);
    EXPECT_EQ(clip->name(), "voice");
    // The length counts frames, not floats: 4 / 8000 = 0.0005 s, whatever the number of channels.
    EXPECT_FLOAT_EQ(clip->length(), 0.0005f);
    const std::vector<float> tail = {0.5f, -0.5f, 0.25f, -0.25f};
    clip->SetData(tail, 2);  // frames 2 and 3
    // Offset 2 is in frames, so with two channels the data starts at float 4, and the untouched
    // frames stay 0.
    EXPECT_EQ(clip->GetData(), (std::vector<float>{0, 0, 0, 0, 0.5f, -0.5f, 0.25f, -0.25f}));
    std::vector<float> frame(2);
    clip->GetData(frame, 3);
    EXPECT_EQ(frame, (std::vector<float>{0.25f, -0.25f}));

    // Ranges that reach past the clip are refused, not cut.
    EXPECT_THROW(clip->SetData(tail, 3), ArgumentException);
    // Frames run from 0 to 3, so a read of one frame at 4 is already past the end.
    EXPECT_THROW(clip->GetData(frame, 4), ArgumentException);
    EXPECT_THROW(clip->GetData(frame, -1), ArgumentException);

    // The shared pointer still holds the C++ object, so calling it stays valid: GetData throws,
    // while sampleBuffer answers with an empty buffer.
    Object::DestroyImmediate(clip.get());
    EXPECT_THROW(clip->GetData(), NullReferenceException);
    EXPECT_TRUE(clip->sampleBuffer().empty());
}

}  // namespace
