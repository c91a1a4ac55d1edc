// The context's creation, its signed-in state and the per-run device session. The sign-in,
// session and provider operations are in ApplicationContext+Session.cpp; the page, feature,
// playback and cast loads in ApplicationContext+Loads.cpp.

#include "Classes/Context/ApplicationContext.hpp"

#include <sys/utsname.h>

#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Session/NQVDevice.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Video/VideoQualityMonitor.hpp"
#include "Platform/Foundation/NestingDepth.hpp"

namespace nqv {

namespace {

// The operating system's version text (the kernel release on Linux).
std::string operatingSystemVersion() {
    struct utsname names {};
    if (uname(&names) != 0) return "unknown";
    return names.release;
}

}  // namespace

std::shared_ptr<ApplicationContext> ApplicationContext::make() {
    std::shared_ptr<ApplicationContext> context(new ApplicationContext());
    // The analytics facade needs a weak pointer to the context, so creation finishes here.
    context->initialize();
    return context;
}

ApplicationContext::ApplicationContext() = default;

ApplicationContext::~ApplicationContext() = default;

void ApplicationContext::initialize() {
    catalog_ = std::make_shared<QXCatalog>();
    metrics_ = NQVMetrics::make(weak_from_this());
    device_ = NQVDevice::thisDevice();
    alertPresenter_ = std::make_shared<AlertViewPresenter>();
    videoQualityMonitor_ = VideoQualityMonitor::make();
    if (videoQualityMonitor_) videoQualityMonitor_->initializeVideoAnalytics();
}

Promise<QXDeviceSessionPtr> ApplicationContext::deviceSession() {
    Promise<QXDeviceSessionPtr> shared;
    {
        std::lock_guard lock(deviceSessionMutex_);
        if (!deviceSessionPromise_) {
            deviceSessionPromise_ = requestDeviceSession();
            // The context's own registration: consumers withdrawing their waits never leave the
            // shared request without a consumer, so it is never cancelled on their account.
            deviceSessionHold_ = deviceSessionPromise_.finally([] {}, platform::DispatchQueue::global());
            // A failure is not kept for the rest of the run: the next caller asks again.
            std::weak_ptr<ApplicationContext> weakSelf = weak_from_this();
            auto failed = deviceSessionPromise_.core();
            deviceSessionPromise_.fail(
                [weakSelf, failed](const platform::ErrorPtr&) {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    std::lock_guard lock(self->deviceSessionMutex_);
                    if (self->deviceSessionPromise_.core() == failed) {
                        self->deviceSessionPromise_ = {};
                        self->deviceSessionHold_.reset();
                    }
                },
                platform::DispatchQueue::global());
        }
        shared = deviceSessionPromise_;
    }
    // Each caller waits on a promise of its own.
    return shared.then([](const QXDeviceSessionPtr& deviceSession) { return deviceSession; });
}

Promise<QXDeviceSessionPtr> ApplicationContext::requestDeviceSession() {
    auto url = QXUrlRegistry::urlStringForService("DeviceSessionsService");
    // A client of its own for this one request; the request keeps its promise alive.
    NQVNetworking networking;
    nlohmann::json body = {
        {"client", {{"name", "ios"}, {"version", "3.0.0.0"}}},
        {"model", device_ ? device_->model() : std::string()},
        {"os", {{"version", operatingSystemVersion()}}},
    };
    return networking.POSTJSON(url, body, NQVResponseTypeRaw).then([](const NQVNetworkingResponsePtr& response) {
        nlohmann::json document;
        if (const auto* data = response ? response->bodyData() : nullptr) {
            document = platform::decodeJSON(*data);
            if (document.is_discarded()) document = nullptr;
        }
        // No envelope and no error conversion: the reply is the record itself.
        return QXResponseFactory::instanceOfClass<QXDeviceSession>(document);
    });
}

}  // namespace nqv
