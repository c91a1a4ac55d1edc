#pragma once
// The playback metrics recorder's view of the application context: the analytics facade, the
// signed-in viewer, the catalogue's business-intelligence post and the cast receiver's state.
// Holds the context weakly (the player screen that owns the recorder does not own the context);
// once the context is gone it answers with nothing. Main queue only.

#include <memory>

#include "Classes/Video/VideoMetricsContext.hpp"

namespace nqv {

class ApplicationContext;

class ApplicationVideoMetricsContext final : public VideoMetricsContext {
public:
    explicit ApplicationVideoMetricsContext(std::weak_ptr<ApplicationContext> context);

    std::shared_ptr<NQVMetrics> metrics() const override;
    Promise<std::shared_ptr<const UserDataModel>> loadCurrentUser() override;
    BusinessIntelligenceMetrics::LogMetric businessIntelligenceLogger() const override;
    bool isCastPlaying() const override;

private:
    std::weak_ptr<ApplicationContext> context_;
};

}  // namespace nqv
