#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/CachedCast.h"

namespace {

using Engine::Detail::CachedCast;

struct Base {
    virtual ~Base() = default;
};
struct Face {
    virtual ~Face() = default;
    virtual int Id() const = 0;
};
struct SharedFace : virtual Face {};

template <int N>
struct Pad {
    char bytes[8 * N] = {};
};

// Each kind puts its face at another distance from its base.
template <int N>
struct Kind : Base, Pad<N>, Face {
    int Id() const override { return N; }
};
// Faces reached through a virtual base.
template <int N>
struct VirtualKind : Base, Pad<N>, SharedFace {
    int Id() const override { return 100 + N; }
};
struct Faceless : Base {};

template <int... N>
void MakeAll(std::vector<std::unique_ptr<Base>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Kind<N + 1>>()), ...);
    (out.push_back(std::make_unique<VirtualKind<N + 1>>()), ...);
    out.push_back(std::make_unique<Faceless>());
}

}  // namespace

TEST(CachedCastTest, AnswersAsDynamicCastForManyTypesAskedInAnyOrder) {
    // More types than it keeps at hand, so that they push each other out.
    std::vector<std::unique_ptr<Base>> objects;
    MakeAll(objects, std::make_integer_sequence<int, 24>{});
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Forwards, then backwards, then striding by five.
            const std::size_t k = round == 1 ? objects.size() - 1 - i : round == 2 ? (i * 5) % objects.size() : i;
            Base* object = objects[k].get();
            Face* expected = dynamic_cast<Face*>(object);
            ASSERT_EQ(CachedCast<Face>(object), expected) << "object " << k << " round " << round;
            if (expected) {
                EXPECT_EQ(CachedCast<Face>(object)->Id(), expected->Id());
            }
            EXPECT_EQ(CachedCast<SharedFace>(object), dynamic_cast<SharedFace*>(object));
        }
    }
    EXPECT_EQ(CachedCast<Face>(static_cast<Base*>(nullptr)), nullptr);
    // Two objects of one type: each gets its own face.
    Kind<3> one, two;
    EXPECT_EQ(CachedCast<Face>(static_cast<Base*>(&one)), static_cast<Face*>(&one));
    EXPECT_EQ(CachedCast<Face>(static_cast<Base*>(&two)), static_cast<Face*>(&two));
    // And back from the face to the base.
    EXPECT_EQ(CachedCast<Base>(static_cast<Face*>(&two)), static_cast<Base*>(&two));
}
