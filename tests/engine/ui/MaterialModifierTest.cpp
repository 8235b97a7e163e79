/*
 * Follows a graphic's material and vertices to the canvas's draw list. One test chains two
 * modifiers on an image and checks that the graphic, its renderer and the draw command hold the
 * same final material. The other fills a second uv set and checks that it is drawn only once the
 * canvas has that channel turned on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/IMaterialModifier.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/VertexHelper.h"

using namespace Engine;

namespace {

// Hands on a copy of the material it gets, marked with its own number.
class MarkingModifier : public MonoBehaviour, public IMaterialModifier {
public:
    std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) override {
        // Recorded before the enabled check, so calls made while the modifier is disabled count
        // too.
        received.push_back(baseMaterial);
        if (!enabled()) return baseMaterial;
        // Works on a copy, because marking the input would change a material that others hold. A
        // null input starts from the default UI shader instead.
        auto copy =
            baseMaterial ? Material::Create(*baseMaterial) : Material::Create(Shader::Find(Shader::UIDefaultName));
        // Shifting by ten before adding keeps the order of the chain readable: marks 1 then 2 give
        // 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12, while the reverse order would give 21.
        copy->SetFloat("_Mark", copy->GetFloat("_Mark") * 10 + mark);
        return copy;
    }
    float mark = 1;
    std::vector<std::shared_ptr<Material>> received;
};

// A quad whose vertices carry a second uv set.
class SecondUvGraphic : public Graphic {
protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        // The base has to run first, since the loop edits the vertices it adds. Each vertex is
        // read whole and written back, so only uv1 changes.
        Graphic::OnPopulateMesh(vh);
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v;
            vh.PopulateUIVertex(v, i);
            v.uv1 = Vector4(static_cast<float>(i), 1, 2, 3);
            vh.SetUIVertex(v, i);
        }
    }
};

}  // namespace

// Each modifier of the object gets what the one before returned, the graphic's own masking
// step first; the renderer keeps the result until the next material update.
TEST(MaterialModifierTest, ModifiersChainIntoTheRenderer) {
    TestClock clock;
    Canvas* canvas = UiTest::OverlayCanvas(200, 200);
    GameObject* go = UiTest::Node("Image", canvas->transform());
    auto* image = go->AddComponent<Image>();
    auto base = Material::Create(Shader::Find(Shader::UIDefaultName));
    image->SetMaterial(base);
    auto* first = go->AddComponent<MarkingModifier>();
    auto* second = go->AddComponent<MarkingModifier>();
    first->mark = 1;
    second->mark = 2;
    EXPECT_EQ(image->materialForRendering(), base) << "before any material update";

    Canvas::ForceUpdateCanvases();
    auto drawn = image->materialForRendering();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->GetFloat("_Mark"), 12);
    ASSERT_EQ(first->received.size(), 1u);
    EXPECT_EQ(first->received[0], base);
    ASSERT_EQ(second->received.size(), 1u);
    EXPECT_EQ(second->received[0]->GetFloat("_Mark"), 1);
    EXPECT_EQ(image->canvasRenderer()->GetMaterial(), drawn);
    UIDrawList list;
    canvas->CollectGraphics(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].material, drawn);

    // Nothing runs again until the material is marked; a disabled modifier passes it through.
    first->SetEnabled(false);
    // Disabling a modifier does not mark the material, so the earlier result must survive this
    // update.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(image->materialForRendering(), drawn);
    image->SetMaterialDirty();
    Canvas::ForceUpdateCanvases();
    // The first modifier now hands on the unmarked base, so the second gives 0 * 10 + 2 = 2.
    EXPECT_EQ(image->materialForRendering()->GetFloat("_Mark"), 2);
    EXPECT_EQ(first->received.size(), 2u);
}

TEST(MaterialModifierTest, SecondUvSetReachesTheDrawOnlyWhenTheCanvasPassesIt) {
    TestClock clock;
    Canvas* canvas = UiTest::OverlayCanvas(200, 200);
    UiTest::Node("Quad", canvas->transform())->AddComponent<SecondUvGraphic>();
    Canvas::ForceUpdateCanvases();
    UIDrawList list;
    canvas->CollectGraphics(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // The mesh does carry non-zero values here, and the draw vertices show zero because the
    // channel is off.
    for (const UIDrawVertex& v : list.vertices) EXPECT_EQ(v.uv1.sqrMagnitude(), 0) << "not passed on";

    canvas->SetAdditionalShaderChannels(AdditionalCanvasShaderChannels::TexCoord1);
    // No canvas update comes between, so the channel setting takes effect on collecting. The list
    // is reused, and a count of four shows that its old contents were replaced.
    canvas->CollectGraphics(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.vertices[i].uv1.x, static_cast<float>(i));
        EXPECT_EQ(list.vertices[i].uv1.w, 3);
    }
}
