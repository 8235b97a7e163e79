/*
 * Builds complete post picture rigs and places each at a position of its own. Creation takes a
 * free index, sets up a root at that index's distance, loads the avatar bodies together and then
 * adds cameras and the decoration canvas. The indices and the two managers are static state shared
 * by all rigs, so SetManager has to run before item categories or filters can be looked up. A rig
 * gives its index back through ReleaseRig or by the destruction of its root.
 */
#include "app/post/PostAtelierCreator.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/coord/Define.h"
#include "app/define/LayerDefine.h"
#include "app/master/IItemMaster.h"
#include "app/post/Define.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostCameraManager.h"
#include "app/post/PostDecoCanvas.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Material.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace Tamsine::Post {
namespace {

// Two borrowed pointers, null until SetManager is called; whoever sets them must keep them alive
// while rigs use them.
struct PostAtelierManager {
    Master::IItemMaster* itemMaster = nullptr;
    PostAtelierCreator::PostFilterLoader* postFilter = nullptr;
};

PostAtelierManager& AtelierManager() {
    static PostAtelierManager manager;
    return manager;
}

int& NextIndexOfPostAtelierCreator() {
    static int nextIndex = 0;
    return nextIndex;
}

// The root of the living rig of each index; a destroyed root or a disposed rig frees it.
std::array<Engine::ObjectRef<Engine::GameObject>, PostAtelierCreator::MaxRigIndex>& HeldIndicesOfPostAtelierCreator() {
    static std::array<Engine::ObjectRef<Engine::GameObject>, PostAtelierCreator::MaxRigIndex> held;
    return held;
}

// The first index from the next one on that no living rig holds, or -1.
int TakeIndexOfPostAtelierCreator() {
    auto& held = HeldIndicesOfPostAtelierCreator();
    const int start = NextIndexOfPostAtelierCreator();
    // The search starts at the next index and wraps round, so a freed index is not reused at once
    // while others are open. If the next index is 3 and 3 is held, 4 is taken and the next search
    // starts at 5, given a MaxRigIndex above 5.
    for (int step = 0; step < PostAtelierCreator::MaxRigIndex; ++step) {
        const int index = (start + step) % PostAtelierCreator::MaxRigIndex;
        if (held[static_cast<std::size_t>(index)]) continue;
        NextIndexOfPostAtelierCreator() = (index + 1) % PostAtelierCreator::MaxRigIndex;
        return index;
    }
    return -1;
}

// Makes a rectangle fill its parent: the anchors sit at opposite corners and no offset or extra
// size remains.
void StretchPostAtelierCreator(Engine::RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetSizeDelta({0, 0});
}

// "AvatarCamCanvas": drawn by the canvas camera over everything, one canvas unit a picture pixel.
Engine::GameObject* CreateCamCanvasPostAtelierCreator(Engine::Transform* root, Engine::Camera* canvasCamera) {
    auto* go = Engine::GameObject::CreateUI("AvatarCamCanvas", root);
    go->SetLayer(Engine::LayerMask::NameToLayer(LayerDefine::UI));
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(canvasCamera);
    canvas->SetPlaneDistance(1);
    // The largest signed 16-bit value, which puts this canvas above those with a lower order.
    canvas->SetSortingOrder(32767);
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(1);
    scaler->SetReferencePixelsPerUnit(100);
    return go;
}

}  // namespace

void PostAtelierCreator::SetManager(Master::IItemMaster* itemMaster, PostFilterLoader* postFilterAssetLoader) {
    AtelierManager() = {itemMaster, postFilterAssetLoader};
    // The cameras see the room and canvas layers by name.
    LayerDefine::RegisterLayers();
}

Master::IItemMaster* PostAtelierCreator::ItemMaster() { return AtelierManager().itemMaster; }
PostAtelierCreator::PostFilterLoader* PostAtelierCreator::PostFilterAssetLoader() { return AtelierManager().postFilter; }

Engine::Task<std::unique_ptr<PostAtelier>> PostAtelierCreator::CreateSetAsync(bool isSelf,
                                                                              Engine::CancellationToken cancellationToken) {
    // There is no await between taking the index and recording the root below, so two creations
    // running at once cannot get the same index.
    const int index = TakeIndexOfPostAtelierCreator();
    if (index < 0) {
        // Cameras that cull by layer would draw two rigs sharing a place into one picture.
        Engine::Debug::LogWarning("Every post picture rig index is in use; no rig is built.");
        co_return nullptr;
    }
    auto* root = Engine::GameObject::Create("AvatarRoot" + std::to_string(index));
    // The index alone decides the place: rig 0 stands at x 0, rig 1 at one RigSpacing and rig 2 at
    // two, all at the same height.
    root->transform()->SetPosition({static_cast<float>(index) * RigSpacing, RigHeight, 0});
    const Engine::ObjectRef<Engine::GameObject> rootRef(root);
    HeldIndicesOfPostAtelierCreator()[static_cast<std::size_t>(index)] = rootRef;
    // On the root from the start, so that the root's destruction ends the body loads.
    auto* cameraManager = root->AddComponent<PostCameraManager>();
    Engine::CancellationTokenSource linked = Engine::CancellationTokenSource::CreateLinkedTokenSource(
        {cancellationToken, cameraManager->GetCancellationTokenOnDestroy()});

    std::vector<Engine::Task<Avatar*>> creates;
    // Hidden until a picture dresses them.
    for (std::size_t i = 0; i < PostAtelier::AvatarCount; ++i)
        creates.push_back(AvatarCreator::CreateAsync(root->transform(), false, false, linked.Token()));
    std::array<Avatar*, PostAtelier::AvatarCount> bodies{};
    std::exception_ptr failure;
    // Each load is awaited even after a failure, so none is still running under the root when it
    // is removed. A cancelled load only leaves its slot null; of other errors the first is kept.
    for (std::size_t i = 0; i < PostAtelier::AvatarCount; ++i) {
        try {
            Avatar* body = co_await creates[i];
            bodies[i] = body;
        } catch (const Engine::OperationCanceledException&) {
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    const bool complete = std::all_of(bodies.begin(), bodies.end(), [](Avatar* body) { return body != nullptr; });
    // A rig is complete or not built at all. Destroying the root also frees the index, because the
    // held reference turns null. Errors are thrown on, while cancellation answers null.
    if (failure || !complete || linked.IsCancellationRequested() || !rootRef) {
        if (rootRef) Engine::Object::DestroyImmediate(rootRef.Get());
        if (failure) std::rethrow_exception(failure);
        co_return nullptr;
    }

    // Init comes first, since the camera position and the canvas camera used below belong to what
    // it sets up.
    cameraManager->Init(root->transform(), &Define::CreatePostRenderTexture);
    cameraManager->SetCameraPosition({0, Coord::Define::CameraAdjustY, 0});
    Engine::GameObject* camCanvas = CreateCamCanvasPostAtelierCreator(root->transform(), cameraManager->CanvasCamera());
    // Registered before the load on the next line, which looks the template up by its path.
    UI::PostDecoCanvas::RegisterTemplate();
    auto decoCanvasPrefab = Engine::Template<UI::PostDecoCanvas>::Load(std::string(DecoCanvasPrefabPath));
    UI::PostDecoCanvas* decoCanvas = decoCanvasPrefab.Instantiate(camCanvas->transform());
    StretchPostAtelierCreator(static_cast<Engine::RectTransform*>(decoCanvas->transform()));

    co_return std::make_unique<PostAtelier>(&PostAtelierCreator::GetCategory,
                                            [](const std::string& filterId) { return LoadPostFilterMaterialAsync(filterId); },
                                            bodies, cameraManager, decoCanvas, root, isSelf);
}

// An unknown id and a missing item master both give ITEM_CATEGORY_NONE, so such an id never counts
// as a skin.
pb::ItemCategory PostAtelierCreator::GetCategory(std::string_view id) {
    Master::IItemMaster* master = AtelierManager().itemMaster;
    if (!master) return pb::ITEM_CATEGORY_NONE;
    const auto row = master->GetOrDefault(id);
    return row ? row->Category() : pb::ITEM_CATEGORY_NONE;
}

Engine::Rx::Observable<std::shared_ptr<Engine::Material>> PostAtelierCreator::LoadPostFilterMaterialAsync(
    std::string filterId) {
    if (!IsFilterId(filterId)) {
        Engine::Debug::LogWarning("A picture names a colour filter that is not a filter id; it shows unfiltered.");
        // An empty stream ends without a material, so the picture is still built, without a
        // filter. A missing loader is an error instead and reaches the caller of the update.
        return Engine::Rx::Empty<std::shared_ptr<Engine::Material>>();
    }
    PostFilterLoader* loader = AtelierManager().postFilter;
    if (!loader)
        return Engine::Rx::Throw<std::shared_ptr<Engine::Material>>(
            std::make_exception_ptr(Engine::InvalidOperationException("No post filter loader is set.")));
    return loader->LoadAsync(filterId, false);
}

// Accepts ASCII letters, digits, underscore and hyphen up to the length limit. An id like warm_01
// passes if the limit allows its seven characters, while a/b fails at the slash and an empty id
// fails at once.
bool PostAtelierCreator::IsFilterId(std::string_view filterId) {
    if (filterId.empty() || filterId.size() > MaxFilterIdLength) return false;
    return std::all_of(filterId.begin(), filterId.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

int PostAtelierCreator::NextIndex() { return NextIndexOfPostAtelierCreator(); }
void PostAtelierCreator::ResetForTest() {
    NextIndexOfPostAtelierCreator() = 0;
    // Only forgets the roots; it does not destroy them.
    HeldIndicesOfPostAtelierCreator().fill({});
}

// Frees the index of a root that still exists, ahead of its destruction. A root that holds no
// index changes nothing.
void PostAtelierCreator::ReleaseRig(const Engine::GameObject* root) {
    if (!root) return;
    for (auto& held : HeldIndicesOfPostAtelierCreator())
        if (held.Get() == root) held = {};
}

}  // namespace Tamsine::Post
