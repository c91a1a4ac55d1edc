/*
 * Hands a hosting screen either the caller's own details or a copy carrying the host's page path,
 * so the recorder always gets a path when the details exist.
 */
#include "Classes/Metrics/VideoMetricsDetails.hpp"

namespace nqv {

std::shared_ptr<VideoMetricsDetails> VideoMetricsDetails::make(std::optional<PageNameParts> pathParts,
                                                               NQVMetricsVideoLocation playLocation, bool preview,
                                                               bool lastPlayed) {
    return std::make_shared<VideoMetricsDetails>(std::move(pathParts), playLocation, preview, lastPlayed);
}

std::shared_ptr<VideoMetricsDetails> VideoMetricsDetails::detailsFilledWithHostPath(
    const std::shared_ptr<VideoMetricsDetails>& details, const PageNameParts& hostPathParts) {
    if (details && details->pathParts()) return details;
    if (!details) return nullptr;
    // Built with the default last-played flag, so a continue-watching mark is dropped whenever the
    // host path is filled in.
    return make(hostPathParts, details->playLocation(), details->isPreview());
}

}  // namespace nqv
