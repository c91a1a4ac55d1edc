#pragma once
// The value that travels with every play request to the player screen and its metrics recorder:
// the page path of the screen that asked for playback (absent: a containing screen fills in its
// own), where on it playback was asked for, whether it is a preview, and whether it came from a
// continue-watching entry (carried, not measured). A plain value; any thread once handed over.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Metrics/NQVMetrics.hpp"

namespace nqv {

class VideoMetricsDetails {
public:
    VideoMetricsDetails(std::optional<PageNameParts> pathParts, NQVMetricsVideoLocation playLocation, bool preview,
                        bool lastPlayed = false)
        : pathParts_(std::move(pathParts)), playLocation_(playLocation), preview_(preview), lastPlayed_(lastPlayed) {}

    // `initWithPathParts:playLocation:preview:lastPlayed:` and the form without last-played.
    static std::shared_ptr<VideoMetricsDetails> make(std::optional<PageNameParts> pathParts,
                                                     NQVMetricsVideoLocation playLocation, bool preview,
                                                     bool lastPlayed = false);

    const std::optional<PageNameParts>& pathParts() const { return pathParts_; }
    void setPathParts(std::optional<PageNameParts> pathParts) { pathParts_ = std::move(pathParts); }
    NQVMetricsVideoLocation playLocation() const { return playLocation_; }
    void setPlayLocation(NQVMetricsVideoLocation playLocation) { playLocation_ = playLocation; }
    bool isPreview() const { return preview_; }
    void setPreview(bool preview) { preview_ = preview; }
    bool isLastPlayed() const { return lastPlayed_; }
    void setLastPlayed(bool lastPlayed) { lastPlayed_ = lastPlayed; }

    // What a hosting screen passes upward: these details when they have a page path, else new
    // details with the host's path, the same location and preview flag (last-played not carried).
    static std::shared_ptr<VideoMetricsDetails> detailsFilledWithHostPath(
        const std::shared_ptr<VideoMetricsDetails>& details, const PageNameParts& hostPathParts);

private:
    std::optional<PageNameParts> pathParts_;
    NQVMetricsVideoLocation playLocation_;
    bool preview_;
    bool lastPlayed_;
};

}  // namespace nqv
