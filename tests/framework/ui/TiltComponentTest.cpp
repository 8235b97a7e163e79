/*
 * Checks that a TiltComponent slants geometry sideways, moving each vertex by its height above the
 * first vertex times the tangent of the angle. Some tests read the mesh the canvas draws, which
 * needs a clock step after each change; others pass a mesh, a vertex helper or a plain vertex list
 * straight to the component. Results are compared as flat triangle lists, so Quad gives both the
 * input shape and the expected shape when no tilt applies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/VertexHelper.h"
#include "framework/ui/TiltComponent.h"

namespace Brivel::UI {
namespace {

using namespace Engine;

// A 100 x 100 image centred on an overlay canvas, with a tilt on it.
class TiltComponentTest : public ::testing::Test {
protected:
    TiltComponentTest() {
        Screen::SetResolution(400, 400);
        GameObject* canvasObject = GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Canvas>();
        GameObject* go = GameObject::CreateUI("image", canvasObject->transform());
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({100, 100});
        image = go->AddComponent<Image>();
        tilt = go->AddComponent<TiltComponent>();
    }

    // The drawn mesh as a triangle list: bottom-left, top-left, top-right, top-right,
    // bottom-right, bottom-left.
    std::vector<Vector3> DrawnTriangles() {
        // The mesh is rebuilt as the clock advances, so a change made to the tilt shows only after
        // this step.
        clock.Advance();
        return Triangles(image->canvasRenderer()->mesh());
    }

    // Six positions for four corners, because the two triangles share the bottom-left to top-right
    // diagonal. The order matches what DrawnTriangles returns.
    static std::vector<Vector3> Quad() {
        return {{-50, -50, 0}, {-50, 50, 0}, {50, 50, 0}, {50, 50, 0}, {50, -50, 0}, {-50, -50, 0}};
    }

    // The quad as a finished mesh, each vertex of the triangle list marked by its uv.
    static Mesh QuadMesh() {
        std::vector<UIVertex> quad(6);
        const auto positions = Quad();
        for (std::size_t i = 0; i < quad.size(); ++i) {
            quad[i].position = positions[i];
            // The marker equals the position in the triangle list, so a test can tell afterwards
            // whether the vertices kept their other data and order.
            quad[i].uv0 = {static_cast<float>(i), 0, 0, 0};
        }
        VertexHelper builder;
        builder.AddUIVertexTriangleStream(quad);
        Mesh mesh;
        builder.FillMesh(mesh);
        return mesh;
    }

    static std::vector<Vector3> Triangles(const Mesh& mesh) {
        std::vector<Vector3> positions;
        // Going through the indices makes the result independent of whether the mesh shares corner
        // vertices or repeats them.
        for (auto index : mesh.triangles) positions.push_back(mesh.vertices[index]);
        return positions;
    }

    static void ExpectPositions(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
        // Guards the indexing below. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "vertex " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "vertex " << i;
        }
    }

    TestClock clock;
    Image* image = nullptr;
    TiltComponent* tilt = nullptr;
};

TEST_F(TiltComponentTest, TheTopEdgeMovesByHeightTimesTangent) {
    struct Case {
        int angle;
        float shift;
    };
    // The image is 100 high, so the top edge moves by 100 times the tangent: 100 at 45 degrees,
    // -100 at -45 and about 57.7 at 30. std::tan takes radians, hence the factor.
    const Case cases[] = {{0, 0}, {45, 100}, {-45, -100}, {30, 100 * std::tan(30 * 0.017453292f)}};
    for (const auto& c : cases) {
        // The same component goes through all the angles in turn, so a shift that built up from
        // one angle to the next would fail here.
        tilt->SetAngle(c.angle);
        ExpectPositions(DrawnTriangles(), {{-50, -50, 0},
                                           {-50 + c.shift, 50, 0},
                                           {50 + c.shift, 50, 0},
                                           {50 + c.shift, 50, 0},
                                           {50, -50, 0},
                                           {-50, -50, 0}});
    }
}

TEST_F(TiltComponentTest, ADisabledOrInactiveTiltLeavesTheGeometry) {
    tilt->SetAngle(45);
    tilt->SetEnabled(false);
    ExpectPositions(DrawnTriangles(), Quad());

    tilt->SetEnabled(true);
    // The angle set before disabling still holds. Index 1 is the top-left corner, which goes from
    // -50 to -50 + 100 = 50.
    EXPECT_NEAR(DrawnTriangles()[1].x, 50, 1e-3f);

    // The component itself is still enabled here, so it must look at its object's state too. Both
    // ModifyMesh forms are called directly and each has to make that check.
    tilt->gameObject()->SetActive(false);
    Mesh mesh = QuadMesh();
    tilt->ModifyMesh(mesh);
    ExpectPositions(Triangles(mesh), Quad());
    VertexHelper builder(QuadMesh());
    tilt->ModifyMesh(builder);
    Mesh built;
    builder.FillMesh(built);
    ExpectPositions(Triangles(built), Quad());
}

TEST_F(TiltComponentTest, TheMeshFormSlantsAFinishedMesh) {
    tilt->SetAngle(45);
    Mesh mesh = QuadMesh();
    tilt->ModifyMesh(mesh);
    // At 45 degrees the top corners move by the full height of 100, from -50 to 50 and from 50 to
    // 150, while the bottom ones stay.
    ExpectPositions(Triangles(mesh), {{-50, -50, 0}, {50, 50, 0}, {150, 50, 0}, {150, 50, 0}, {50, -50, 0}, {-50, -50, 0}});
    // Everything but the positions stays.
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) EXPECT_FLOAT_EQ(mesh.uv0[mesh.triangles[i]].x, static_cast<float>(i));
}

TEST_F(TiltComponentTest, ShortAndLongTriangleListsAreSafe) {
    tilt->SetAngle(45);
    std::vector<UIVertex> none;
    tilt->ModifyVertices(none);
    EXPECT_TRUE(none.empty());

    // A lone vertex is its own reference, so its height difference is 0 and x stays 3, although y
    // is 4.
    std::vector<UIVertex> single(1);
    single[0].position = {3, 4, 0};
    tilt->ModifyVertices(single);
    EXPECT_FLOAT_EQ(single[0].position.x, 3);

    // Two quads stacked (a sliced image's column): the whole list leans about its first vertex.
    std::vector<UIVertex> column(12);
    // The second quad starts at height 50. Measured from the list's first vertex at 0, its corners
    // move by 50 and 100; measured from its own first vertex they would move by 0 and 50 and the
    // column would break apart. At 45 degrees the tangent is 1, so each x must equal its y.
    const float ys[] = {0, 50, 50, 50, 0, 0, 50, 100, 100, 100, 50, 50};
    for (std::size_t i = 0; i < column.size(); ++i) column[i].position = {0, ys[i], 0};
    tilt->ModifyVertices(column);
    for (std::size_t i = 0; i < column.size(); ++i) EXPECT_NEAR(column[i].position.x, ys[i], 1e-3f) << "vertex " << i;
}

}  // namespace
}  // namespace Brivel::UI
