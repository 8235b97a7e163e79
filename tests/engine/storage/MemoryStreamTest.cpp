/*
 * Follows one stream through writing, seeking, reading and truncating, with the position carried
 * from step to step, then checks what still works after Dispose.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/storage/MemoryStream.h"

namespace Engine {
namespace {

TEST(MemoryStreamTest, WritesGrowReadsStopAtTheEndAndSeeksMove) {
    MemoryStream stream;
    std::vector<std::uint8_t> data{1, 2, 3, 4, 5};
    // Offset 1 and count 3 pick the bytes 2, 3, 4.
    stream.Write(data, 1, 3);
    EXPECT_EQ(stream.Length(), 3);
    EXPECT_EQ(stream.Position(), 3);

    stream.Seek(5, SeekOrigin::Begin);
    stream.Write(data, 0, 1);  // past the end: the gap is zeros
    EXPECT_EQ(stream.ToArray(), (std::vector<std::uint8_t>{2, 3, 4, 0, 0, 1}));

    std::vector<std::uint8_t> buffer(4, 9);
    stream.Seek(-2, SeekOrigin::End);
    // The length is 6, so the position is 4 and only two of the three requested bytes are left.
    // They land at offsets 1 and 2; the last 9 stays.
    EXPECT_EQ(stream.Read(buffer, 1, 3), 2);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{9, 0, 1, 9}));
    EXPECT_EQ(stream.Read(buffer, 0, 4), 0);

    EXPECT_THROW(stream.Seek(-1, SeekOrigin::Begin), IOException);
    // Offset 2 plus count 3 reaches past the 4 bytes of the buffer.
    EXPECT_THROW(stream.Read(buffer, 2, 3), ArgumentOutOfRangeException);
    EXPECT_THROW(stream.Write(buffer, -1, 1), ArgumentOutOfRangeException);

    stream.SetLength(2);
    // The position stood at 6 and is pulled back to the new end.
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(stream.ToArray(), (std::vector<std::uint8_t>{2, 3}));
}

TEST(MemoryStreamTest, ADisposedStreamRefusesWork) {
    MemoryStream stream(std::vector<std::uint8_t>{7});
    stream.Dispose();
    std::vector<std::uint8_t> buffer(1);
    EXPECT_FALSE(stream.CanRead());
    EXPECT_THROW(stream.Read(buffer, 0, 1), ObjectDisposedException);
    EXPECT_THROW(stream.Position(), ObjectDisposedException);
    // The contents can still be taken out after Dispose, unlike reading or asking for the
    // position.
    EXPECT_EQ(stream.ToArray(), std::vector<std::uint8_t>{7});
}

}  // namespace
}  // namespace Engine
