/*
 * Answers the metrics recorder by locking the weak application context at each call. When the
 * context is gone, the answers are null metrics, a null viewer, an empty logger and no cast
 * playback.
 */
#include "Classes/Context/ApplicationVideoMetricsContext.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/UserDataModel.hpp"

namespace nqv {

ApplicationVideoMetricsContext::ApplicationVideoMetricsContext(std::weak_ptr<ApplicationContext> context)
    : context_(std::move(context)) {}

std::shared_ptr<NQVMetrics> ApplicationVideoMetricsContext::metrics() const {
    auto context = context_.lock();
    return context ? context->metrics() : nullptr;
}

Promise<std::shared_ptr<const UserDataModel>> ApplicationVideoMetricsContext::loadCurrentUser() {
    auto context = context_.lock();
    // With no context the load fulfils with a null user rather than rejecting, so recording goes
    // on without a viewer.
    if (!context) return Promise<std::shared_ptr<const UserDataModel>>::fulfilled(nullptr);
    // The session may itself be null; that also ends in a null user, not an error.
    return context->loadUser().then([](const QXSessionPtr& session) -> std::shared_ptr<const UserDataModel> {
        return session ? session->currentUser() : nullptr;
    });
}

BusinessIntelligenceMetrics::LogMetric ApplicationVideoMetricsContext::businessIntelligenceLogger() const {
    auto context = context_.lock();
    auto catalog = context ? context->catalog() : nullptr;
    // An empty function tells the caller there is nowhere to post business-intelligence bodies.
    if (!catalog) return {};
    // The lambda holds its own strong reference to the catalogue, so a logger handed out keeps
    // working after the context is released.
    return [catalog](const std::string& body) { return catalog->logBusinessIntelligenceMetric(body); };
}

bool ApplicationVideoMetricsContext::isCastPlaying() const {
    auto context = context_.lock();
    auto chromecast = context ? context->chromecast() : nullptr;
    // True only when a cast manager exists and its current state reports playing.
    return chromecast && chromecast->state().value().playing;
}

}  // namespace nqv
