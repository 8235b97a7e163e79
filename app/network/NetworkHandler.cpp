/*
 * Opens, wires and ends the server sessions, one at a time. CreateSession clears the old session,
 * takes a new number from sessionNumber, builds the HTTP client and core, subscribes to the core's
 * streams and then publishes the server's name and addresses. As a subscriber may end or replace
 * the session at any of these points, the code tests IsSession after each publication that has
 * work left behind it. Metadata runs from the core through HeaderReceiverEntity and back to the
 * core as cookies. The maintenance check stands apart, with an HTTP client of its own.
 */
#include "app/network/NetworkHandler.h"

#include <utility>

#include "app/network/NetworkTime.h"
#include "app/ui/layer/IFadeHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResultKind.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/DecorationLogger.h"
#include "framework/net/ChannelFactory.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/LogHelper.h"

namespace Tamsine {
namespace {

// Keeps an ended session's core until its shutdown is through, as nobody else may hold it.
Engine::Task<void> FinishShutdownOfNetworkSession(std::shared_ptr<Brivel::Net::GrpcClient> core) {
    auto shutdown = core->ShutdownAsync();
    co_await shutdown;
}

// Disposes the loading scope on every way out of the maintenance check.
class MaintenanceLoadingScope {
public:
    explicit MaintenanceLoadingScope(Engine::Disposable scope) : scope_(std::move(scope)) {}
    ~MaintenanceLoadingScope() { scope_.Dispose(); }
    // Not copyable, so that one wrapper answers for ending one scope.
    MaintenanceLoadingScope(const MaintenanceLoadingScope&) = delete;
    MaintenanceLoadingScope& operator=(const MaintenanceLoadingScope&) = delete;

private:
    Engine::Disposable scope_;
};

}  // namespace

NetworkHandler::NetworkHandler(std::shared_ptr<const ServerConfiguration> configuration, IFadeHandler& fadeHandler,
                               NetworkSessionSettings settings)
    : configuration(std::move(configuration)), fadeHandler(fadeHandler), settings(std::move(settings)) {
    // Both checks read the members through this, because the parameters of the same names were
    // moved from in the initialiser list.
    if (!this->configuration) throw Engine::ArgumentNullException("configuration");
    if (this->settings.requestTimeLimit.count() <= 0)
        throw Engine::ArgumentOutOfRangeException("settings", "The request time limit is longer than zero.");
}

NetworkHandler::~NetworkHandler() { Dispose(); }

std::shared_ptr<Brivel::Net::IGrpcClient> NetworkHandler::Client() const { return clientEntity; }

std::optional<std::string> NetworkHandler::CurrentAssetServerName() const {
    if (!currentServer) return std::nullopt;
    return currentServer->AssetServer();
}

std::optional<std::string> NetworkHandler::CurrentServerName() const {
    if (!currentServer) return std::nullopt;
    return currentServer->Name();
}

std::string NetworkHandler::SessionApiAddress(const ServerConfiguration::Server& server) {
    // A secure record with an http address ends in the refusal below. The same address on a record
    // that isn't secure passes through unchanged, and so does an https address.
    const auto parsed = Brivel::Net::ParseChannelAddress(server.ApiServer());
    // An address of no accepted form is refused, and logged, by the channel factory itself.
    if (server.UseSecure() && parsed && !parsed->secure) {
        Engine::Debug::LogError("No channel opened for the server \"" + server.Name() + "\": the record is secure and its API address \"" +
                                server.ApiServer() + "\" is not https.");
        return {};
    }
    return server.ApiServer();
}

void NetworkHandler::CreateSession(const ServerConfiguration::Server& server) {
    if (disposed) throw Engine::ObjectDisposedException("NetworkHandler");
    // A copy: `server` may be the record this session is about to replace.
    const ServerConfiguration::Server record = server;
    // Clear raises sessionNumber and the next line raises it again, so the first session goes from
    // 0 through 1 to 2.
    Clear();
    const auto session = ++sessionNumber;

    auto time = std::make_shared<NetworkTime>();
    auto logger = std::make_shared<Brivel::DecorationLogger>(std::string(NetworkLogFormat),
                                                             Brivel::Net::LogHelper::GetOutputPath());

    Engine::Net::HttpClientSettings httpSettings;
    // Goes through a floating-point duration to keep fractions: 1500 ms becomes 1.5 seconds, not
    // 1.
    httpSettings.timeoutSeconds = std::chrono::duration<double>(settings.requestTimeLimit).count();
    httpSettings.preferHttp2 = true;
    httpClient = std::make_shared<Engine::Net::HttpClient>(httpSettings);
    // Goes out before the core exists: a subscriber that asks now finds Client() null and still
    // gets the previous record's name and addresses.
    httpClientSubject.OnNext(httpClient);
    // A subscriber may have ended this session or begun another one.
    if (!IsSession(session)) return;

    Brivel::Net::GrpcChannelOptions options;
    options.unaryTimeLimit = settings.requestTimeLimit;
    // Runs after the time limit is set, so the hook sees that value and can replace it.
    if (settings.configureChannel) settings.configureChannel(options);
    currentServer = record;
    clientEntity = std::make_shared<Brivel::Net::GrpcClient>(SessionApiAddress(record), std::move(options),
                                                            std::move(time), std::move(logger));
    // Wired before the name and addresses go out, so a call that a subscriber makes in answer to
    // them already has its errors, cookies and loading flag handled.
    Subscribe(session);
    if (!IsSession(session)) return;

    serverNameProperty.SetValue(record.Name());
    if (!IsSession(session)) return;
    updateAssetUrl.OnNext(record.AssetServer());
    if (!IsSession(session)) return;
    updateLocalizeCsvUrl.OnNext(record.LocalizeCsvServer());
}

void NetworkHandler::Subscribe(std::uint64_t session) {
    // The local pointer keeps the core alive through all the subscriptions, even if a handler ends
    // the session meanwhile and empties clientEntity.
    const auto core = clientEntity;
    // Each handler checks its session is still the current one: an ended session's handler may
    // still be in the snapshot of a publication under way.
    disposable.Add(core->DisplayLoadingObservable().Subscribe([this, session](const bool& use) {
        if (IsSession(session)) SetConnecting(use);
    }));
    disposable.Add(core->OnReceiveMetaData().Subscribe([this, session](const Brivel::Net::ResponseMetadata& meta) {
        if (IsSession(session)) HeaderReceiverEntity.ReceiveGrpcMetadata(meta);
    }));
    disposable.Add(core->SystemErrorObservable().Subscribe([this, session](const ErrorPointer& e) {
        if (IsSession(session)) systemErrorSubject.OnNext(e);
    }));
    disposable.Add(core->ControllableErrorOnlyObservable().Subscribe([this, session](const ErrorPointer& e) {
        if (IsSession(session)) controllableErrorSubject.OnNext(e);
    }));
    // The receiver outlives the sessions, so this subscription must go with the session too;
    // otherwise one more would pile up on the receiver with every new session.
    disposable.Add(HeaderReceiverEntity.SetCookieObservable().Subscribe(
        [this, session](const std::vector<std::string>& cookies) {
            if (!IsSession(session)) return;
            if (const auto current = clientEntity) current->UpdateCookie(cookies);
        }));
}

void NetworkHandler::Clear() {
    // Raised before anything else, so handlers of the old session already fail IsSession while the
    // steps below run.
    ++sessionNumber;
    // Everything of the session is taken first: what the steps below call may begin a new one.
    auto core = std::exchange(clientEntity, nullptr);
    auto client = std::exchange(httpClient, nullptr);
    // Reset along with the session: left at true, it would make SetConnecting ignore the next
    // session's first loading signal.
    const bool wasConnecting = std::exchange(useConnecting, false);

    // Cut before the core shuts down, so what it publishes while ending reaches no stream here.
    // Its loading-off signal is lost as well, which is why the indicator is closed by hand next.
    disposable.Clear();
    if (wasConnecting) fadeHandler.CloseLoading();
    if (core) FinishShutdownOfNetworkSession(std::move(core)).Forget();
    if (client) client->Close();
}

void NetworkHandler::Dispose() {
    // The destructor calls this again after an explicit Dispose and returns here.
    if (disposed) return;
    // First: nothing the clear calls may begin a new session.
    disposed = true;
    Clear();
    updateAssetUrl.OnCompleted();
    systemErrorSubject.OnCompleted();
    controllableErrorSubject.OnCompleted();
    HeaderReceiverEntity.Dispose();
}

void NetworkHandler::PauseRequest(bool pause) {
    // The copied pointer holds the core for the whole call, even if the call leads to Clear. The
    // two methods below do the same.
    if (const auto core = clientEntity) core->PauseRequest(pause);
}

void NetworkHandler::ResumeError(std::uint64_t id) {
    if (const auto core = clientEntity) core->ResumeError(id);
}

void NetworkHandler::ClearRequest() {
    if (const auto core = clientEntity) core->ClearRequest();
}

void NetworkHandler::SetConnecting(bool use) {
    if (use == useConnecting) return;
    // Set before the fade handler is called, so a nested call with the same value stops at the
    // check above.
    useConnecting = use;
    if (use)
        fadeHandler.OpenLoadingAsync().Forget();
    else
        fadeHandler.CloseLoading();
}

Engine::Task<VersionStatus> NetworkHandler::StartUpAsync([[maybe_unused]] std::string appVersion,
                                                         [[maybe_unused]] bool isRegistered,
                                                         Engine::CancellationToken token) {
    // Tested only before the wait: a session that ends during that frame doesn't change the
    // answer.
    if (!clientEntity) co_return VersionStatus::Unknown;
    auto frame = Engine::Tasks::NextFrame(token);
    co_await frame;
    co_return VersionStatus::Valid;
}

Engine::Task<MaintenanceStatus> NetworkHandler::CheckMaintenanceAsync(Engine::CancellationToken token) {
    // Clear keeps the record, so the check also works between sessions.
    if (!currentServer) co_return MaintenanceStatus::None;
    const auto url = currentServer->MaintenanceUrl();
    if (url.empty()) co_return MaintenanceStatus::None;

    // Nothing of this object is touched after the request: it may be gone by then.
    MaintenanceLoadingScope loading(fadeHandler.LoadingScope());
    // Not the session's client: Clear closes that one, and a session change would then fail the
    // check.
    const auto client = std::make_shared<Engine::Net::HttpClient>();
    Engine::Net::HttpOptions options;
    options.timeoutSeconds = MaintenanceTimeoutSeconds;
    auto request = client->GetAsync(url, options, token);
    std::optional<Engine::Net::HttpResponse> response;
    bool cancelled = false;
    try {
        response = co_await request;
    } catch (const Engine::OperationCanceledException&) {
        // The client's own end (engine shutdown) is no answer of the check.
        if (!token.IsCancellationRequested()) throw;
        cancelled = true;
    }
    if (cancelled) co_return MaintenanceStatus::Error;

    // The response is set here, since a failed or cancelled wait has thrown or returned above.
    const auto kind = Engine::Net::ResultKindOf(*response);
    // Comes before the token test, so these two kinds give None even when the token is cancelled.
    if (kind == Engine::Net::HttpResultKind::ProtocolError || kind == Engine::Net::HttpResultKind::DataProcessingError)
        co_return MaintenanceStatus::None;
    // A cancel that came in along with the answer still counts: even a 200 gives Error then.
    if (token.IsCancellationRequested()) co_return MaintenanceStatus::Error;
    // Both ends are included: 200 and 299 give Valid, 199 and 300 give None.
    const bool answered = response->error == Engine::Net::HttpError::None && response->statusCode >= 200 &&
                          response->statusCode <= 299;
    co_return answered ? MaintenanceStatus::Valid : MaintenanceStatus::None;
}

}  // namespace Tamsine
