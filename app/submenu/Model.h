/*
 * Keeps the callback that yields a shared gRPC client, and a flag that Dispose sets for good. The
 * forward declaration of the client is enough here, as the callback's type only names a shared_ptr
 * to it.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"

namespace Brivel::Net {
class GrpcClient;
}

namespace Tamsine::SubMenu {

// What the side menu asks the server for. Main thread.
class Model : public Engine::IDisposable {
public:
    using ClientGetter = std::function<std::shared_ptr<Brivel::Net::GrpcClient>()>;

    explicit Model(ClientGetter getClient) : getClient(std::move(getClient)) {}
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void Dispose() override { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    ClientGetter getClient;
    bool disposed = false;
};

}  // namespace Tamsine::SubMenu
