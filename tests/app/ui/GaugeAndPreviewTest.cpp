/*
 * Checks the progress gauge and the thumbnail preview as layers opened through the layer manager.
 * The fixture registers two builder functions under the resource paths of their sub layer types,
 * so adding such a layer builds the small object trees below. For the gauge, a progress value
 * moves the bar over some frames, and the amount and labels follow the bar rather than the value.
 * For the preview, the tests count temporary render textures to see that what Setup takes is given
 * back on a second Setup, on close and on destruction.
 */
#include <memory>
#include <string>

#include "UiKitFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/develop/ThumbnailEditor.h"
#include "app/ui/layer/ProgressLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/asset/IProgress.h"

namespace GaugeAndPreviewTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::ExText;
using Tamsine::UI::ProgressLayer;
using Tamsine::UI::ThumbnailEditor;

// A progress the test moves; it counts its disposals.
class StepProgressOfGauge final : public Brivel::Asset::IProgress {
public:
    // Stays at 0 whatever is sent through changes, so the gauge can only learn of progress from
    // the observable.
    float Value() const override { return 0; }
    Engine::Rx::Observable<float> OnChangedValue() const override { return changes; }
    void Dispose() override { ++disposed; }
    // A count rather than a flag, so that a second disposal would show too.
    int disposed = 0;
    Engine::Rx::Subject<float> changes;
};

// The full width of the next gauge's bar.
float nextBarWidthOfGauge = 400;

Engine::RectTransform* RectOfGauge(Engine::GameObject* go) {
    // The cast relies on the object having been made with CreateUI, which gives it a
    // RectTransform.
    return static_cast<Engine::RectTransform*>(go->transform());
}

ExText* LabelOfGauge(Engine::GameObject* parent, const char* name) {
    return Engine::GameObject::CreateUI(name, parent->transform())->AddComponent<ExText>();
}

// Registered by function pointer and called with the parent alone, so the bar's width has to come
// in through nextBarWidthOfGauge.
Engine::GameObject* BuildGaugeOfTest(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Gauge", parent);
    auto* gauge = go->AddComponent<ProgressLayer>();
    gauge->isParts = true;
    Engine::GameObject* bg = Engine::GameObject::CreateUI("bg", go->transform());
    gauge->bg = RectOfGauge(bg);
    Engine::GameObject* bar = Engine::GameObject::CreateUI("bar", bg->transform());
    // Equal anchors on both axes make the size delta the actual size, whatever the parent
    // measures. A size delta of {400, 20} is thus a bar 400 wide and 20 high.
    RectOfGauge(bar)->SetAnchorMin({0, 0.5f});
    RectOfGauge(bar)->SetAnchorMax({0, 0.5f});
    RectOfGauge(bar)->SetSizeDelta({nextBarWidthOfGauge, 20});
    gauge->progressImage = RectOfGauge(bar);
    gauge->effectTransform = RectOfGauge(Engine::GameObject::CreateUI("effect", bg->transform()));
    Engine::GameObject* labels = Engine::GameObject::CreateUI("labels", bg->transform());
    gauge->labelRoot = labels;
    gauge->maxLabel = LabelOfGauge(labels, "max");
    gauge->currentLabel = LabelOfGauge(labels, "current");
    gauge->percentageLabel = LabelOfGauge(labels, "percentage");
    return go;
}

Engine::GameObject* BuildPreviewOfTest(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("Preview", parent);
    auto* preview = go->AddComponent<ThumbnailEditor>();
    preview->rawAvatarRender =
        Engine::GameObject::CreateUI("render", go->transform())->AddComponent<Tamsine::UI::ExRawImage>();
    return go;
}

class GaugeTest : public UiKitTest::UiKitFixture {
protected:
    GaugeTest() {
        // Registration has to precede the first AddAsync of these types, and the destructor takes
        // it back so that later tests do not get these builders.
        Engine::Templates::Register(GaugePath(), &BuildGaugeOfTest);
        Engine::Templates::Register(PreviewPath(), &BuildPreviewOfTest);
    }
    ~GaugeTest() override {
        Engine::Templates::Unregister(GaugePath());
        Engine::Templates::Unregister(PreviewPath());
        // Undoes the change of the test that uses a bar of no width, even if that test stops
        // early.
        nextBarWidthOfGauge = 400;
    }
    static const std::string& GaugePath() { return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::Setting); }
    static const std::string& PreviewPath() {
        return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::ThumbnailEditor);
    }

    ProgressLayer* OpenGauge() {
        return Keep(Await(layers->AddAsync<ProgressLayer>(LayerType::System, SubLayerType::Setting)));
    }
    static float BarWidth(ProgressLayer* gauge) { return gauge->progressImage->rect().width(); }
    static bool Shown(const Engine::ObjectRef<ExText>& label) { return label->gameObject()->activeSelf(); }
};

TEST_F(GaugeTest, OpeningTakesTheBarsFullSizeAndEmptiesIt) {
    ProgressLayer* gauge = OpenGauge();
    EXPECT_EQ(gauge->MaxSize(), Engine::Vector2(400, 20));
    EXPECT_FLOAT_EQ(BarWidth(gauge), 0);
    EXPECT_FLOAT_EQ(gauge->progressImage->rect().height(), 20);
    // The effect starts small and grows; after 0.35 s it has to stand at exactly full scale.
    EXPECT_LT(gauge->effectTransform->localScale().x, 0.5f);
    clock.AdvanceSeconds(0.35);
    EXPECT_EQ(gauge->effectTransform->localScale(), Engine::Vector3(1, 1, 1));
    gauge->SetScreenRatio(0.5f);
    EXPECT_EQ(gauge->bg->localScale(), Engine::Vector3(0.5f, 0.5f, 1));
}

struct LabelCase {
    const char* name;
    bool displaySize;
    double downloadSize;
    // The fraction handed to UpdateAmount. It may lie above 1, as one row does.
    float amount;
    bool labelsShown;
    const char* shown;  // the percentage, or the current size when sizes are displayed
    const char* max;
};

class GaugeLabelTest : public GaugeTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GaugeLabelTest, TheLabelsShowThePercentageOrTheSizeLoaded) {
    const LabelCase& c = GetParam();
    ProgressLayer* gauge = OpenGauge();
    // A null progress is accepted. The gauge then has nothing to follow, and the test sets the
    // amount itself.
    gauge->Setup(nullptr, c.displaySize, c.downloadSize);
    EXPECT_EQ(gauge->labelRoot->activeSelf(), c.labelsShown);
    EXPECT_EQ(Shown(gauge->maxLabel), c.displaySize);
    EXPECT_EQ(Shown(gauge->currentLabel), c.displaySize);
    // Holds in all rows, also where the percentage is not what the gauge displays or the label
    // root is hidden.
    EXPECT_EQ(gauge->percentageLabel->text(), "0%");
    gauge->UpdateAmount(c.amount);
    if (c.displaySize) {
        EXPECT_EQ(gauge->currentLabel->text(), c.shown);
        EXPECT_EQ(gauge->maxLabel->text(), c.max);
    } else {
        EXPECT_EQ(gauge->percentageLabel->text(), c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeLabelTest,
    ::testing::Values(LabelCase{"Percentage", false, 12.5, 0.379f, true, "37%", ""},
                      LabelCase{"Megabytes", true, 12.5, 0.379f, true, "4.7MB", "/12.5MB"},
                      // 0.5 x 0.9 = 0.45 rounds away from zero.
                      LabelCase{"HalfRoundsUp", true, 0.9, 0.5f, true, "0.5MB", "/0.9MB"},
                      LabelCase{"OverFullIsTheFullSize", true, 3, 1.4f, true, "3.0MB", "/3.0MB"},
                      LabelCase{"NoSizeHidesTheLabels", false, 0, 1.0f, false, "100%", ""}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST_F(GaugeTest, TheBarFollowsTheProgressAndTheAmountFollowsTheBar) {
    ProgressLayer* gauge = OpenGauge();
    auto progress = std::make_shared<StepProgressOfGauge>();
    gauge->Setup(progress, false, 8);
    progress->changes.OnNext(0.5f);
    // Two frames are too few for the bar to arrive, so the amount lies strictly between 0 and 0.5.
    // The further 0.15 s completes the move, and 0.5 x 400 gives the width of 200.
    clock.AdvanceFrames(2);
    EXPECT_GT(gauge->Amount(), 0);
    EXPECT_LT(gauge->Amount(), 0.5f);
    clock.AdvanceSeconds(0.15);
    EXPECT_FLOAT_EQ(gauge->Amount(), 0.5f);
    EXPECT_FLOAT_EQ(BarWidth(gauge), 200);
    EXPECT_EQ(gauge->percentageLabel->text(), "50%");
}

TEST_F(GaugeTest, AClosingGaugeFillsItsBarBeforeItGoesAndDisposesItsProgress) {
    ProgressLayer* gauge = OpenGauge();
    auto progress = std::make_shared<StepProgressOfGauge>();
    gauge->Setup(progress, true, 4);
    progress->changes.OnNext(0.25f);
    clock.AdvanceSeconds(0.15);
    EXPECT_EQ(gauge->currentLabel->text(), "1.0MB");

    // Taken before the close because its text is read after the gauge has closed.
    ExText* current = Keep(gauge->currentLabel.Get());
    Engine::Task<void> closing = gauge->CloseWait(false);
    // Checked without advancing the clock: the progress is disposed and unsubscribed as the close
    // begins, so no late value can pull the bar back while it fills.
    EXPECT_EQ(progress->disposed, 1);
    EXPECT_FALSE(progress->changes.HasObservers());
    // The bar is now running from 0.25 to 1, and the gauge must stay open until it arrives. The
    // label ends at 1 x 4 MB.
    clock.AdvanceFrames(2);
    EXPECT_FALSE(gauge->Closed());
    EXPECT_GT(gauge->Amount(), 0.25f);
    EXPECT_LT(gauge->Amount(), 1);
    Await(std::move(closing));
    EXPECT_TRUE(gauge->Closed());
    EXPECT_FLOAT_EQ(gauge->Amount(), 1);
    EXPECT_EQ(current->text(), "4.0MB");
}

TEST_F(GaugeTest, ABarOfNoWidthStartsFromNothingAndStillCountsTheAmount) {
    // Has to be set before OpenGauge, since the builder reads it while it creates the bar.
    nextBarWidthOfGauge = 0;
    ProgressLayer* gauge = OpenGauge();
    auto progress = std::make_shared<StepProgressOfGauge>();
    gauge->Setup(progress, false, 1);
    progress->changes.OnNext(0.6f);
    clock.AdvanceFrames(2);
    // With a full width of 0 the amount cannot be had by dividing the bar's width by it. It still
    // has to pass through values between 0 and 0.6 while the width stays 0.
    EXPECT_GT(gauge->Amount(), 0);
    EXPECT_LT(gauge->Amount(), 0.6f);
    clock.AdvanceSeconds(0.15);
    EXPECT_FLOAT_EQ(gauge->Amount(), 0.6f);
    EXPECT_EQ(gauge->percentageLabel->text(), "60%");
    EXPECT_FLOAT_EQ(BarWidth(gauge), 0);
}

TEST_F(GaugeTest, APreviewSetUpTwiceGivesTheFirstTextureBackAndClosingGivesBackTheSecond) {
    // The count covers the whole process, so the tests compare with the value at the start instead
    // of with 0.
    const int inUse = Engine::RenderTexture::temporariesInUse();
    ThumbnailEditor* preview =
        Keep(Await(layers->AddAsync<ThumbnailEditor>(LayerType::System, SubLayerType::ThumbnailEditor)));
    Engine::GameObject* cameraObject = Engine::GameObject::Create("camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();

    preview->Setup(camera);
    Engine::RenderTexture* first = preview->RenderTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 512);
    EXPECT_EQ(first->height(), 512);
    EXPECT_EQ(first->depth(), 32);
    EXPECT_EQ(camera->targetTexture().get(), first);
    EXPECT_EQ(preview->rawAvatarRender->texture(), first);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse + 1);

    preview->Setup(camera);
    // Still one more than at the start: the second Setup took a texture and returned the first.
    // Without the return the count would be two more.
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse + 1);
    EXPECT_EQ(camera->targetTexture().get(), preview->RenderTexture());

    Await(preview->CloseWait(false));
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse);
    // The camera outlives the preview, so closing must also detach it from the texture that was
    // given back.
    EXPECT_EQ(camera->targetTexture(), nullptr);
    // Created without a parent, so closing the layer does not remove it and the test has to.
    Engine::Object::Destroy(cameraObject);
}

TEST_F(GaugeTest, ADestroyedPreviewGivesItsTextureBack) {
    const int inUse = Engine::RenderTexture::temporariesInUse();
    ThumbnailEditor* preview =
        Keep(Await(layers->AddAsync<ThumbnailEditor>(LayerType::System, SubLayerType::ThumbnailEditor)));
    // Without a camera Setup still takes a texture, which leaves something to give back.
    preview->Setup(nullptr);
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse + 1);
    // Goes around CloseWait, so the return must also happen on destruction. The count is read at
    // once, with no frame in between.
    Engine::Object::DestroyImmediate(preview->gameObject());
    EXPECT_EQ(Engine::RenderTexture::temporariesInUse(), inUse);
}

}  // namespace
}  // namespace GaugeAndPreviewTest
