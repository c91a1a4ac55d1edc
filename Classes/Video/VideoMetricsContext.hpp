#pragma once
// What the playback metrics recorder needs of the application context: the analytics facade,
// the signed-in viewer (loaded once per playback), the catalogue's business-intelligence post and
// whether the cast receiver is playing. The context side implements it over ApplicationContext
// (`metrics`, `loadUser` -> session `currentUser`, `catalog` `logBusinessIntelligenceMetric:`,
// `chromecast` `state.playing`). Main thread only.

#include <memory>

#include "Classes/Metrics/BusinessIntelligenceMetrics.hpp"
#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

class NQVMetrics;
class UserDataModel;

class VideoMetricsContext {
public:
    virtual ~VideoMetricsContext() = default;

    virtual std::shared_ptr<NQVMetrics> metrics() const = 0;
    // The signed-in viewer's profile; fulfilled with null when nobody is signed in.
    virtual Promise<std::shared_ptr<const UserDataModel>> loadCurrentUser() = 0;
    // The catalogue's post of a business-intelligence event.
    virtual BusinessIntelligenceMetrics::LogMetric businessIntelligenceLogger() const = 0;
    // The cast receiver reports its media playing or buffering.
    virtual bool isCastPlaying() const = 0;
};

}  // namespace nqv
