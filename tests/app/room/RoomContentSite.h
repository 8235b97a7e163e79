#pragma once

// A content server on loopback serving room item (and avatar item) templates, the content facade
// over it and an item master, for the room and post rig tests.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/facade/AssetHandler.h"
#include "app/define/LayerDefine.h"
#include "app/master/IItemMaster.h"
#include "app/network/proto/ItemMasterRow.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/net/HttpClient.h"
#include "framework/asset/ContentPackage.h"
#include "framework/core/SecureStringExtension.h"
#include "localserver/HttpServer.h"
#include "tests/framework/asset/ContentTestFiles.h"
#include "tests/support/RowItemMaster.h"

namespace RoomContentTesting {

// Item rows by id.
class ItemMasterOfRooms final : public TestSupport::RowItemMaster {
public:
    void Add(const std::string& id, pb::ItemCategory category) {
        pb::ItemMaster::Data data;
        data.set_item_id(id);
        data.set_category(category);
        Put(std::move(data));
    }
};

inline std::string LowerOfRooms(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// One sprite renderer object of a template.
struct RendererSpec {
    RendererSpec(std::string name, int order, std::string layer = "Default")
        : name(std::move(name)), order(order), layer(std::move(layer)) {}
    std::string name;
    int order = 0;
    std::string layer;
};

// A room item template: RoomItemObject (unless `withComponent` is false) on the root, one child
// per renderer, and extra root components as raw JSON.
inline AssetTesting::BuiltPackage RoomPackage(const std::string& id, int roomItemType,
                                              const std::vector<RendererSpec>& renderers, bool withComponent = true,
                                              const std::string& extraComponents = "") {
    std::string components;
    if (withComponent) components = R"({"type":"RoomItemObject","roomItemType":)" + std::to_string(roomItemType) + "}";
    if (!extraComponents.empty()) components += (components.empty() ? "" : ",") + extraComponents;
    std::string children;
    for (const auto& renderer : renderers) {
        if (!children.empty()) children += ",";
        children += R"({"name":")" + renderer.name + R"(","layer":")" + renderer.layer +
                    R"(","components":[{"type":"SpriteRenderer","sortingOrder":)" + std::to_string(renderer.order) +
                    "}]}";
    }
    const std::string doc = R"({"template":1,"name":")" + id + R"(","root":{"name":")" + id +
                            R"(","components":[)" + components + R"(],"children":[)" + children + "]}}";
    const std::string lower = LowerOfRooms(id);
    return {"room/items/" + LowerOfRooms(id.substr(0, id.find('-'))) + "/" + lower, {}, doc, lower,
            Brivel::Asset::PackageEntryKind::Template};
}

// An avatar item template with one renderer under one bone, as the avatar rig expects.
inline AssetTesting::BuiltPackage AvatarItemPackage(const std::string& id, int category, const std::string& bone,
                                                    const std::string& mesh) {
    const std::string lower = LowerOfRooms(id);
    const std::string doc = R"({"template":1,"name":")" + id + R"(","root":{"name":")" + id +
                            R"(","components":[{"type":"AvatarItemConfiguration","itemCategory":)" +
                            std::to_string(category) + R"(}],"children":[{"name":")" + bone +
                            R"(","children":[{"name":")" + mesh + R"(","components":[{"type":"SpriteRenderer"}]}]}]}})";
    return {"avatar/items/" + LowerOfRooms(id.substr(0, id.find('-'))) + "/" + lower, {}, doc, lower,
            Brivel::Asset::PackageEntryKind::Template};
}

// The server, the facade over it and the master. Start() after choosing the packages.
class RoomContentSite {
public:
    static constexpr const char* Platform = "Android";

    RoomContentSite() { Tamsine::LayerDefine::RegisterLayers(); }
    ~RoomContentSite() { Stop(); }

    // Serves the packages and loads the manifest; false when that fails.
    bool Start(const std::vector<AssetTesting::BuiltPackage>& packages) {
        std::filesystem::create_directories(paths.root() / "site");
        server.Route("/manifest/", [](const LocalServer::RouteRequest&) {
            LocalServer::RouteResponse response;
            response.contentType = "application/json";
            response.body = R"({"items":[{"type":0,"hash":"b1"}]})";
            return response;
        });
        server.Start();
        AssetTesting::WriteBuild(paths.root() / "site", "b1", Platform, packages);
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, "install secret");
        asset = std::make_unique<Tamsine::AssetHandler>(client, server.BaseUrl() + "/", std::move(pass), "", "1.0");
        auto manifest = asset->LoadManifestAsync();
        return Until([&] { return manifest.IsCompleted(); }) && manifest.Result();
    }
    void Stop() {
        if (!asset) return;
        asset.reset();
        for (auto& package : Brivel::Asset::ContentPackage::GetAllLoadedAssetBundles()) package->Unload(true);
        server.Stop();
    }
    std::size_t Requests(const std::string& package) const {
        return server.RequestCount("/b1/" + std::string(Platform) + "/" + package);
    }
    // Runs frames until `done` holds (false when it never does).
    bool Until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            clock.Advance();
            clock.PumpUntil(done, 0.02);
        }
        return done();
    }

    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    LocalServer::HttpServer server{[this] {
        LocalServer::HttpServerOptions options;
        options.staticRoot = paths.root() / "site";
        return options;
    }()};
    std::shared_ptr<Engine::Net::HttpClient> client = std::make_shared<Engine::Net::HttpClient>();
    std::unique_ptr<Tamsine::AssetHandler> asset;
    ItemMasterOfRooms master;
};

}  // namespace RoomContentTesting
