/*
 * Checks the meshes that UI graphics build: positions, uvs, colours and triangle order, compared
 * with numbers worked out by hand. Most tests go through one fixture, which makes an image on an
 * 800 x 600 overlay canvas, changes its settings, forces a canvas update and reads the mesh back
 * from the canvas renderer. Small mesh effects and a graphic that draws nothing stand in for user
 * components. The last test drives the vertex helper directly, without a canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/VertexHelper.h"

using namespace Engine;
using namespace UiTest;

namespace {

// One expected corner: its position in the graphic's local space and its texture coordinate.
struct Vert {
    Vector2 position;
    Vector2 uv;
};

// The mesh of a graphic as a triangle list.
std::vector<UIVertex> Stream(const Graphic* graphic) {
    // Expanding the triangles repeats shared corners, so a quad of four vertices comes back as six
    // entries.
    std::vector<UIVertex> stream;
    VertexHelper(graphic->canvasRenderer()->mesh()).GetUIVertexStream(stream);
    return stream;
}

// Compares in order, so the expected list must follow the mesh: for a quad that is bottom-left,
// top-left, top-right, bottom-right. The size check ends this helper early, which keeps the loop
// from indexing past a shorter mesh, but the calling test carries on.
void ExpectVertices(const Mesh& mesh, const std::vector<Vert>& expected) {
    ASSERT_EQ(mesh.vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(Vector2(mesh.vertices[i].x, mesh.vertices[i].y), expected[i].position);
        ExpectNear(Vector2(mesh.uv0[i].x, mesh.uv0[i].y), expected[i].uv);
    }
}

// An image of `size` with its pivot at the bottom-left corner, so local coordinates run from 0.
class ImageMeshTest : public ::testing::Test {
protected:
    // Declared before `canvas`, so the clock exists by the time the canvas is created.
    TestClock clock;
    Canvas* canvas = OverlayCanvas(800, 600);
    Image* image = nullptr;

    // Points `image` at the newest image. Calling it again in a loop adds another node under the
    // same canvas and leaves the earlier ones there.
    Image* MakeImage(Vector2 size, std::shared_ptr<Sprite> sprite, Vector2 pivot = {0, 0}) {
        GameObject* go = Node("image", canvas->transform(), size);
        RT(go)->SetPivot(pivot);
        image = go->AddComponent<Image>();
        image->SetSprite(std::move(sprite));
        return image;
    }
    // Needs a MakeImage call first, since `image` starts as null. The result is a reference, not a
    // copy, so take what you need from it before changing the image and building again.
    const Mesh& Build() {
        Canvas::ForceUpdateCanvases();
        return image->canvasRenderer()->mesh();
    }
};

}  // namespace

TEST_F(ImageMeshTest, PlainGraphicIsOneQuadInTheEngineTriangleOrder) {
    // With the pivot in the middle, a 100 x 50 rect runs from -50 to 50 across and from -25 to 25
    // up.
    MakeImage({100, 50}, nullptr, {0.5f, 0.5f});
    image->SetColor(Color(1, 0, 0, 1));
    const Mesh& mesh = Build();
    ExpectVertices(mesh, {{{-50, -25}, {0, 0}}, {{-50, 25}, {0, 1}}, {{50, 25}, {1, 1}}, {{50, -25}, {1, 0}}});
    EXPECT_EQ(mesh.colors[0], Color32(255, 0, 0, 255));
    std::vector<UIVertex> stream = Stream(image);
    // The two triangles are corners 0, 1, 2 and 2, 3, 0, so the top-right and bottom-left corners
    // appear twice.
    const std::vector<Vector2> corners = {{-50, -25}, {-50, 25}, {50, 25}, {50, 25}, {50, -25}, {-50, -25}};
    ASSERT_EQ(stream.size(), corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        ExpectNear(Vector2(stream[i].position.x, stream[i].position.y), corners[i]);
}

TEST_F(ImageMeshTest, SimpleSpriteUsesItsPartOfTheTexture) {
    auto texture = Texture2D::Create(64, 32);
    auto sprite = Sprite::Create(texture, Rect(16, 8, 32, 16), {0.5f, 0.5f});
    MakeImage({100, 50}, sprite);
    // The uvs are the sprite's rect over the texture's size: across, 16 / 64 = 0.25 to 48 / 64 =
    // 0.75; up, 8 / 32 = 0.25 to 24 / 32 = 0.75.
    ExpectVertices(Build(), {{{0, 0}, {0.25f, 0.25f}}, {{0, 50}, {0.25f, 0.75f}}, {{100, 50}, {0.75f, 0.75f}},
                             {{100, 0}, {0.75f, 0.25f}}});
    EXPECT_EQ(image->mainTexture(), texture.get());
}

TEST_F(ImageMeshTest, PreserveAspectFitsTheSpriteAndPlacesItByThePivot) {
    struct Case {
        Vector2 spriteSize;
        Vector2 pivot;
        Vector2 min, max;
    };
    // The sprite is scaled to the tighter side and the leftover is shared out by the pivot. A 32 x
    // 16 sprite in 100 x 100 becomes 100 x 50, leaving 50 units of height. Pivot y 0.5 puts 25 of
    // them below it, while pivot y 0 puts none below.
    const std::vector<Case> cases = {
        {{32, 16}, {0.5f, 0.5f}, {-50, -25}, {50, 25}},  // wide sprite: full width, centred
        {{32, 16}, {0.5f, 0}, {-50, 0}, {50, 50}},       // pivot at the bottom: leftover above
        {{16, 32}, {1, 0.5f}, {-50, -50}, {0, 50}},      // tall sprite, pivot right: leftover on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spriteSize.ToString() + " " + c.pivot.ToString());
        MakeImage({100, 100}, MakeSprite(static_cast<int>(c.spriteSize.x), static_cast<int>(c.spriteSize.y)), c.pivot);
        image->SetPreserveAspect(true);
        ExpectVertices(Build(), {{c.min, {0, 0}}, {{c.min.x, c.max.y}, {0, 1}}, {c.max, {1, 1}}, {{c.max.x, c.min.y}, {1, 0}}});
    }
}

TEST_F(ImageMeshTest, SlicedSpriteKeepsItsBorders) {
    // 40 x 40 texture, borders 10 left and right, 5 bottom and top: uv stops 0, .25, .75, 1 and
    // 0, .125, .875, 1.
    MakeImage({100, 50}, MakeSprite(40, 40, {10, 5, 10, 5}));
    image->SetType(Image::Type::Sliced);
    const Mesh& mesh = Build();
    // Nine cells with four vertices and six indices each; neighbouring cells do not share
    // vertices.
    ASSERT_EQ(mesh.vertices.size(), 36u);
    ASSERT_EQ(mesh.triangles.size(), 54u);
    const float xs[4] = {0, 10, 90, 100}, ys[4] = {0, 5, 45, 50};
    const float us[4] = {0, 0.25f, 0.75f, 1}, vs[4] = {0, 0.125f, 0.875f, 1};
    // Quads run up each column before moving right, so quad = x * 3 + y. Quad 4 is the centre and
    // quad 8 the top-right corner, which the index sums further down rely on.
    int quad = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y, ++quad) {
            SCOPED_TRACE(quad);
            // The first vertex of a quad is its bottom-left corner and the one two later its
            // top-right, so these two fix the whole cell.
            const std::size_t first = static_cast<std::size_t>(quad) * 4;
            ExpectNear(Vector2(mesh.vertices[first].x, mesh.vertices[first].y), {xs[x], ys[y]});
            ExpectNear(Vector2(mesh.vertices[first + 2].x, mesh.vertices[first + 2].y), {xs[x + 1], ys[y + 1]});
            ExpectNear(Vector2(mesh.uv0[first].x, mesh.uv0[first].y), {us[x], vs[y]});
            ExpectNear(Vector2(mesh.uv0[first + 2].x, mesh.uv0[first + 2].y), {us[x + 1], vs[y + 1]});
        }

    image->SetFillCenter(false);
    // Without the centre, eight quads remain.
    EXPECT_EQ(Build().vertices.size(), 32u);
    image->SetFillCenter(true);

    // Sprite pixels per unit over the canvas's reference: 200 / 100 halves the borders, and a
    // multiplier of 0.5 doubles them back.
    image->SetSprite(MakeSprite(40, 40, {10, 5, 10, 5}, 200));
    // The first vertex of the centre quad sits where the left and bottom borders end, so its
    // position reads as the border sizes: 10 / 2 = 5 and 5 / 2 = 2.5.
    ExpectNear(Vector2(Build().vertices[4 * 4].x, Build().vertices[4 * 4].y), {5, 2.5f});
    image->SetPixelsPerUnitMultiplier(0.5f);
    ExpectNear(Vector2(Build().vertices[4 * 4].x, Build().vertices[4 * 4].y), {10, 5});

    // Narrower than both borders: they shrink together (15 / 20 of 10 each).
    RT(image->gameObject())->SetSizeDelta({15, 50});
    const Mesh& narrow = Build();
    // The borders meet at 7.5, so the centre quad has no width, yet it is still in the mesh. That
    // keeps quad 8 as the top-right corner, ending at the full 15.
    EXPECT_NEAR(narrow.vertices[4 * 4].x, 7.5f, 1e-4f);
    EXPECT_NEAR(narrow.vertices[4 * 4 + 2].x, 7.5f, 1e-4f);
    EXPECT_NEAR(narrow.vertices[8 * 4 + 2].x, 15, 1e-4f);

    // No border: drawn as simple.
    image->SetSprite(MakeSprite(40, 40));
    EXPECT_EQ(Build().vertices.size(), 4u);
}

TEST_F(ImageMeshTest, StraightFillsCutTheQuadAndItsUvs) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vector2 min, max, uvMin, uvMax;
    };
    // Origin 0 fills from the left or the bottom, origin 1 from the right or the top. A quarter
    // from the right covers x 75 to 100 and takes u 0.75 to 1, so the picture is cut off rather
    // than squeezed.
    const std::vector<Case> cases = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {0, 0}, {25, 50}, {0, 0}, {0.25f, 1}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {75, 0}, {100, 50}, {0.75f, 0}, {1, 1}},
        {Image::FillMethod::Vertical, 0, 0.5f, {0, 0}, {100, 25}, {0, 0}, {1, 0.5f}},
        {Image::FillMethod::Vertical, 1, 0.5f, {0, 25}, {100, 50}, {0, 0.5f}, {1, 1}},
    };
    MakeImage({100, 50}, MakeSprite(16, 16));
    image->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        // Packs method and origin into one number, so a failure message tells the cases apart.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        ExpectVertices(Build(), {{c.min, c.uvMin},
                                 {{c.min.x, c.max.y}, {c.uvMin.x, c.uvMax.y}},
                                 {c.max, c.uvMax},
                                 {{c.max.x, c.min.y}, {c.uvMax.x, c.uvMin.y}}});
    }
    // An amount of zero gives an empty mesh, not a quad without width.
    image->SetFillAmount(0);
    EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(ImageMeshTest, RadialFillsSweepFromTheirOrigin) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<Vector2> fan;  // centre first, then the rim in sweep order
    };
    const std::vector<Case> cases = {
        // Around the bottom-left corner, clockwise from straight up: half covers the upper-left triangle.
        {"radial90", Image::FillMethod::Radial90, 0, true, 0.5f, {{0, 0}, {0, 100}, {100, 100}}},
        // From the bottom edge's middle, counter-clockwise from the right: through the top-right corner.
        {"radial180", Image::FillMethod::Radial180, 0, false, 0.5f, {{50, 0}, {100, 0}, {100, 100}, {50, 100}}},
        // From the centre, clockwise from straight down: a quarter reaches the left edge's middle.
        {"radial360", Image::FillMethod::Radial360, 0, true, 0.25f, {{50, 50}, {50, 0}, {0, 0}, {0, 50}}},
        // From the top, counter-clockwise: towards the left.
        {"radial360 top", Image::FillMethod::Radial360, 2, false, 0.25f, {{50, 50}, {50, 100}, {0, 100}, {0, 50}}},
    };
    MakeImage({100, 100}, MakeSprite(16, 16));
    image->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const Mesh& mesh = Build();
        std::vector<Vert> expected;
        // The sprite fills the whole 100 x 100 rect from local 0, so a point's uv is its position
        // over 100: (50, 100) gives (0.5, 1).
        for (Vector2 p : c.fan) expected.push_back({p, p / 100.0f});
        ExpectVertices(mesh, expected);
        // The points form a fan around vertex 0, so n points make n - 2 triangles. The three-point
        // case has one triangle, the four-point cases two: 0, 1, 2 and 0, 2, 3.
        ASSERT_EQ(mesh.triangles.size(), 3 * (c.fan.size() - 2));
        for (std::size_t t = 0; t + 2 < c.fan.size(); ++t) {
            EXPECT_EQ(mesh.triangles[3 * t], 0u);
            EXPECT_EQ(mesh.triangles[3 * t + 1], t + 1);
            EXPECT_EQ(mesh.triangles[3 * t + 2], t + 2);
        }
    }
    // A full fill returns to the plain four-vertex quad instead of a closed fan.
    image->SetFillAmount(1);
    EXPECT_EQ(Build().vertices.size(), 4u);
}

TEST_F(ImageMeshTest, NativeAndPreferredSizesComeFromTheSprite) {
    MakeImage({10, 10}, MakeSprite(64, 32, {4, 2, 6, 8}, 200));
    // 200 sprite pixels per unit over the canvas's 100: 2 pixels per canvas unit.
    EXPECT_FLOAT_EQ(image->pixelsPerUnit(), 2);
    // 64 / 2 = 32 wide and 32 / 2 = 16 high.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 32);
    EXPECT_FLOAT_EQ(image->preferredHeight(), 16);
    image->SetType(Image::Type::Sliced);
    // A sliced image asks for just enough room for its borders: (4 + 6) / 2 = 5 across and (2 + 8)
    // / 2 = 5 up.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 5);
    EXPECT_FLOAT_EQ(image->preferredHeight(), 5);
    RectTransform* rect = RT(image->gameObject());
    // Stretched anchors would make the rect's size depend on its parent. Sizing to the sprite
    // pulls the maximum anchor back onto the minimum, and it uses the full 32 x 16 even though the
    // image is still sliced.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    image->SetNativeSize();
    ExpectNear(rect->anchorMax(), {0, 0});
    ExpectNear(rect->rect().size(), {32, 16});
    image->SetSprite(nullptr);
    EXPECT_FLOAT_EQ(image->preferredWidth(), 0);
}

TEST_F(ImageMeshTest, TiledSpriteRepeatsItsMiddle) {
    // No border: 10 x 10 unit tiles over 25 x 10, the last one cut to half with half its uvs.
    MakeImage({25, 10}, MakeSprite(10, 10));
    image->SetType(Image::Type::Tiled);
    const Mesh& mesh = Build();
    ASSERT_EQ(mesh.vertices.size(), 12u);
    // Vertices 8 to 11 are the third tile. It starts at 20 and is cut at 25, so its top-right u
    // stops at 5 / 10 = 0.5 while v still reaches 1.
    ExpectNear(Vector2(mesh.vertices[8].x, mesh.vertices[8].y), {20, 0});
    ExpectNear(Vector2(mesh.vertices[10].x, mesh.vertices[10].y), {25, 10});
    ExpectNear(Vector2(mesh.uv0[10].x, mesh.uv0[10].y), {0.5f, 1});
}

TEST_F(ImageMeshTest, TiledBordersFrameTheRepeatedMiddle) {
    // 30 x 30 sprite with 10-pixel borders over 50 x 30: a 30 x 10 middle of three 10 x 10 tiles,
    // the side columns one tile each, the top and bottom rows three each, and four corners.
    MakeImage({50, 30}, MakeSprite(30, 30, {10, 10, 10, 10}));
    image->SetType(Image::Type::Tiled);
    const Mesh& mesh = Build();
    // Counted by part: 3 in the middle, 2 at the sides, 3 + 3 along top and bottom, and 4 corners
    // make 15 quads.
    ASSERT_EQ(mesh.vertices.size(), 15u * 4);
    // The last quad is the top-right corner with the sprite's top-right corner.
    ExpectNear(Vector2(mesh.vertices[14 * 4].x, mesh.vertices[14 * 4].y), {40, 20});
    ExpectNear(Vector2(mesh.vertices[14 * 4 + 2].x, mesh.vertices[14 * 4 + 2].y), {50, 30});
    // The corner piece starts 20 pixels into the 30-pixel sprite, hence 2 / 3.
    ExpectNear(Vector2(mesh.uv0[14 * 4].x, mesh.uv0[14 * 4].y), {2.0f / 3, 2.0f / 3});
    image->SetFillCenter(false);
    // Dropping the centre removes its three tiles and keeps the 12 frame quads.
    EXPECT_EQ(Build().vertices.size(), 12u * 4);
}

TEST_F(ImageMeshTest, PixelPerfectCanvasesSnapRectsToScreenPixels) {
    canvas->SetPixelPerfect(true);
    MakeImage({10.5f, 10.5f}, nullptr, {0.5f, 0.5f});
    RT(image->gameObject())->SetAnchoredPosition({0.25f, 0});
    // The canvas centre is pixel (400, 300): the corners at 395 / 405.5 and 294.75 / 305.25 snap to
    // 395 / 406 (ties to even) and 295 / 305.
    const Mesh& mesh = Build();
    // Snapping is done in screen pixels, but the vertices are stored relative to the pivot at
    // (400.25, 300). So 395 becomes -5.25 and 406 becomes 5.75, while 295 and 305 become -5 and 5.
    ExpectNear(Vector2(mesh.vertices[0].x, mesh.vertices[0].y), {-5.25f, -5});
    ExpectNear(Vector2(mesh.vertices[2].x, mesh.vertices[2].y), {5.75f, 5});
    canvas->SetPixelPerfect(false);
    // Marks the mesh for a rebuild, which brings back the unsnapped half size of 10.5 / 2 = 5.25.
    image->SetVerticesDirty();
    ExpectNear(Vector2(Build().vertices[0].x, Build().vertices[0].y), {-5.25f, -5.25f});
}

namespace {

// Leans a quad's top edge sideways by its height times tan(angle), as a triangle list edit.
class Slant : public BaseMeshEffect {
public:
    float angleDegrees = 0;
    // Works on the expanded triangle list, where entry 0 is the bottom-left corner and entry 1 the
    // top-left; their difference in y is the height. At 45 degrees a 100-high quad leans by 100.
    void ModifyMesh(VertexHelper& vh) override {
        if (!IsActive()) return;
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        // The height below reads entries 0 and 1, which an empty mesh does not have.
        if (stream.empty()) return;
        const float d = (stream[1].position.y - stream[0].position.y) * std::tan(angleDegrees * Mathf::Deg2Rad);
        // The top edge is entries 1, 2 and 3, because the top-right corner belongs to both
        // triangles. Moving one of its copies without the other would tear the quad. Later quads
        // in the stream are left as they are.
        for (std::size_t i : {1u, 2u, 3u})
            if (i < stream.size()) stream[i].position.x += d;
        // The old vertices have to go before the edited list is added, or both shapes would be in
        // the mesh.
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
};

// Moves vertices in place and leaves the indices alone, so the triangles stay as they were.
class Shift : public BaseMeshEffect {
public:
    float dx = 0;
    void ModifyMesh(VertexHelper& vh) override {
        if (!IsActive()) return;
        UIVertex v;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            vh.PopulateUIVertex(v, i);
            v.position.x += dx;
            vh.SetUIVertex(v, i);
        }
    }
};

class Stretch : public BaseMeshEffect {
public:
    float factor = 1;
    void ModifyMesh(VertexHelper& vh) override {
        UIVertex v;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            vh.PopulateUIVertex(v, i);
            // Scales about local x 0, so the result depends on whether a shift came before it.
            v.position.x *= factor;
            vh.SetUIVertex(v, i);
        }
    }
};

}  // namespace

TEST_F(ImageMeshTest, MeshModifiersRewriteTheGeometryInComponentOrder) {
    MakeImage({100, 100}, nullptr);
    auto* slant = image->gameObject()->AddComponent<Slant>();
    slant->angleDegrees = 45;
    Build();
    std::vector<UIVertex> stream = Stream(image);
    // The top edge moved 100 to the right; the bottom stayed.
    const std::vector<Vector2> leaned = {{0, 0}, {100, 100}, {200, 100}, {200, 100}, {100, 0}, {0, 0}};
    ASSERT_EQ(stream.size(), leaned.size());
    for (std::size_t i = 0; i < leaned.size(); ++i)
        ExpectNear(Vector2(stream[i].position.x, stream[i].position.y), leaned[i]);

    // Disabling the effect rebuilds the plain quad.
    slant->SetEnabled(false);
    Build();
    ExpectNear(Vector2(Stream(image)[1].position.x, Stream(image)[1].position.y), {0, 100});
    slant->SetEnabled(true);
    Build();
    ExpectNear(Vector2(Stream(image)[1].position.x, Stream(image)[1].position.y), {100, 100});
    slant->angleDegrees = -45;
    Canvas::ForceUpdateCanvases();  // a field change alone does not dirty the graphic
    ExpectNear(Vector2(Stream(image)[1].position.x, Stream(image)[1].position.y), {100, 100});
    // The new angle takes effect with this rebuild: the tangent of -45 degrees is -1, so the
    // top-left corner moves from 0 to -100.
    image->SetVerticesDirty();
    Build();
    ExpectNear(Vector2(Stream(image)[1].position.x, Stream(image)[1].position.y), {-100, 100});
    // Removed so that the numbers below come from the next two effects alone.
    Object::DestroyImmediate(slant);

    // Shift then stretch: (x + 10) * 2; the modifiers run in the order they were added.
    auto* shift = image->gameObject()->AddComponent<Shift>();
    shift->dx = 10;
    auto* stretch = image->gameObject()->AddComponent<Stretch>();
    stretch->factor = 2;
    const Mesh& mesh = Build();
    // The corners at 0 and 100 become 20 and 220. In the opposite order they would be 10 and 210,
    // so the values prove the sequence.
    EXPECT_NEAR(mesh.vertices[0].x, 20, 1e-4f);
    EXPECT_NEAR(mesh.vertices[2].x, 220, 1e-4f);

    // The mesh form goes through a vertex helper.
    Mesh copy = mesh;
    // Shift's own ModifyMesh hides the overload that takes a mesh, so the call goes through the
    // interface. It shifts the finished mesh once more, 20 + 10 = 30, without the stretch.
    static_cast<IMeshModifier*>(shift)->ModifyMesh(copy);
    EXPECT_NEAR(copy.vertices[0].x, 30, 1e-4f);
    EXPECT_EQ(copy.triangles, mesh.triangles);
}

TEST_F(ImageMeshTest, VerticesAreRebuiltInTheFramesLayoutPhase) {
    MakeImage({10, 10}, nullptr);
    Build();
    // Setting the colour just marks the vertices dirty. The renderer keeps the old white mesh
    // until the clock advances a frame.
    image->SetColor(Color(0, 0, 1, 1));
    EXPECT_TRUE(image->verticesDirty());
    EXPECT_EQ(image->canvasRenderer()->mesh().colors[0], Color32(255, 255, 255, 255));
    clock.Advance();
    EXPECT_FALSE(image->verticesDirty());
    EXPECT_EQ(image->canvasRenderer()->mesh().colors[0], Color32(0, 0, 255, 255));

    // A rect change rebuilds too; a disabled graphic clears its mesh and rebuilds when back.
    RT(image->gameObject())->SetSizeDelta({20, 10});
    // No explicit dirtying here: the size change alone leads to the rebuild.
    clock.Advance();
    EXPECT_NEAR(image->canvasRenderer()->mesh().vertices[2].x, 20, 1e-4f);
    image->SetEnabled(false);
    // Clearing happens at once, without a frame, whereas enabling again needs the next advance to
    // bring the four vertices back.
    EXPECT_TRUE(image->canvasRenderer()->mesh().vertices.empty());
    image->SetEnabled(true);
    clock.Advance();
    EXPECT_EQ(image->canvasRenderer()->mesh().vertices.size(), 4u);
}

namespace {

// Takes rays, draws nothing.
class NoGeometry : public Graphic {
protected:
    // Leaves the helper empty, so nothing reaches the renderer.
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace

TEST_F(ImageMeshTest, AGraphicWithoutGeometryStillTakesRays) {
    GameObject* go = Node("touch", canvas->transform());
    auto* touch = go->AddComponent<NoGeometry>();
    EXPECT_TRUE(touch->raycastTarget());
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(touch->canvasRenderer()->mesh().vertices.empty());
    EXPECT_EQ(touch->depth(), 0);
    // (400, 300) is the centre of the 800 x 600 canvas. The hit is decided without any vertices,
    // and the draw list below gets no command for the graphic.
    EXPECT_TRUE(touch->Raycast({400, 300}, nullptr));
    UIDrawList list;
    canvas->CollectGraphics(list);
    EXPECT_TRUE(list.commands.empty());
}

TEST_F(ImageMeshTest, RawImageShowsItsUvRectAndSizesToIt) {
    GameObject* go = Node("raw", canvas->transform(), {40, 20});
    RT(go)->SetPivot({0, 0});
    auto* raw = go->AddComponent<RawImage>();
    auto texture = Texture2D::Create(64, 32);
    raw->SetTexture(texture);
    raw->SetUvRect(Rect(0.25f, 0.5f, 0.5f, 0.25f));
    Canvas::ForceUpdateCanvases();
    // The uv rect is x, y, width, height, so u runs from 0.25 to 0.75 and v from 0.5 to 0.75.
    ExpectVertices(raw->canvasRenderer()->mesh(), {{{0, 0}, {0.25f, 0.5f}},
                                                   {{0, 20}, {0.25f, 0.75f}},
                                                   {{40, 20}, {0.75f, 0.75f}},
                                                   {{40, 0}, {0.75f, 0.5f}}});
    EXPECT_EQ(raw->mainTexture(), texture.get());
    raw->SetNativeSize();
    // Native size counts just the part shown: 64 * 0.5 = 32 by 32 * 0.25 = 8.
    ExpectNear(RT(go)->sizeDelta(), {32, 8});

    // A destroyed texture reads as none; sizing then does nothing.
    Object::DestroyImmediate(texture.get());
    EXPECT_EQ(raw->texture(), nullptr);
    raw->SetNativeSize();
    ExpectNear(RT(go)->sizeDelta(), {32, 8});
}

TEST(VertexHelperTest, BuildsAndReadsMeshesAndRejectsBadIndices) {
    TestClock clock;
    VertexHelper vh;
    vh.AddVert({0, 0, 0}, Color32(1, 2, 3, 4), Vector4(0, 0));
    vh.AddVert({0, 1, 0}, Color32(1, 2, 3, 4), Vector4(0, 1));
    vh.AddVert({1, 1, 0}, Color32(1, 2, 3, 4), Vector4(1, 1));
    // Three vertices allow indices 0 to 2. The refused triangle adds nothing, as the index list
    // checked below holds just the one valid triangle.
    EXPECT_THROW(vh.AddTriangle(0, 1, 3), ArgumentOutOfRangeException);
    vh.AddTriangle(0, 1, 2);
    UIVertex v;
    EXPECT_THROW(vh.PopulateUIVertex(v, 3), IndexOutOfRangeException);
    vh.PopulateUIVertex(v, 2);
    ExpectNear(v.position, {1, 1, 0});

    Mesh mesh;
    vh.FillMesh(mesh);
    EXPECT_EQ(mesh.vertexCount(), 3);
    EXPECT_EQ(mesh.triangles, (std::vector<std::uint32_t>{0, 1, 2}));
    // The round trip through a mesh keeps vertex count, index count and colours.
    VertexHelper back(mesh);
    EXPECT_EQ(back.currentVertCount(), 3);
    EXPECT_EQ(back.currentIndexCount(), 3);
    back.PopulateUIVertex(v, 0);
    EXPECT_EQ(v.color, Color32(1, 2, 3, 4));

    // A quad from four vertices, and a triangle list read back as given.
    VertexHelper quad;
    // Default vertices are enough here, since the checks look at indices and counts, not at
    // positions.
    const UIVertex corners[4] = {{}, {}, {}, {}};
    quad.AddUIVertexQuad(corners);
    EXPECT_EQ(std::vector<std::uint32_t>(quad.indices().begin(), quad.indices().end()),
              (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    std::vector<UIVertex> stream;
    quad.GetUIVertexStream(stream);
    EXPECT_EQ(stream.size(), 6u);
    quad.Clear();
    EXPECT_EQ(quad.currentVertCount(), 0);
}
