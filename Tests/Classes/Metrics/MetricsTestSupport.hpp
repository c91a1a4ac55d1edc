#pragma once
// Test support for the metrics: content models made from hand-written records, a viewer, the
// analytics record read back as (event, page) pairs, and stand-ins for the playback view model
// and the context as the playback metrics recorder sees them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Video/VideoMetricsContext.hpp"
#include "Classes/Video/VideoMetricsPlayback.hpp"
#include "Platform/AV/ControllablePlayer.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"

namespace nqv::testing {

struct MovieOptions {
    std::string key = "M1";
    std::string title = "The Movie";
    std::optional<std::string> ratingDisplay = "PG-13";
    std::optional<std::string> mediaVersion;  // "SPN" for the Spanish version
    std::optional<std::string> language = "English";
};

// A movie with a full-length video "V-<key>" (asset "A-<key>", type "HLS_HIGH") and a preview
// "P-<key>" (asset "PA-<key>").
std::shared_ptr<const MovieDataModel> makeMovie(const MovieOptions& options = {});
// An episode with its numbers and names.
std::shared_ptr<const EpisodeDataModel> makeEpisode(const std::string& key, const std::string& title,
                                                    std::int64_t episodeNumber, std::int64_t seasonNumber,
                                                    std::optional<std::string> seriesName,
                                                    std::optional<std::string> seasonName);
std::shared_ptr<UserDataModel> makeViewer(const std::string& tkey, const std::string& affiliateCode,
                                          const std::string& affiliateName, std::optional<std::string> countryCode);

// The analytics record as (events, PageName) pairs, in order.
std::vector<std::pair<std::string, std::string>> trackedEvents();
// The last tracked data whose events value is `event`; null when there is none.
nlohmann::json lastTracked(const std::string& event);

// The playback view model as the recorder reads it.
class FakePlayback : public VideoMetricsPlayback {
public:
    explicit FakePlayback(std::shared_ptr<const VideoAssetDataModel> asset)
        : asset_(std::move(asset)), player_(std::make_shared<platform::av::ControllablePlayer>()) {}
    std::shared_ptr<platform::av::PlayerObservable> player() const override { return player_; }
    std::shared_ptr<const VideoAssetDataModel> assetDataModel() const override { return asset_; }
    std::shared_ptr<const VideoAsset> videoAsset() const override { return asset_ ? asset_->videoAsset() : nullptr; }
    std::shared_ptr<const VideoAsset> previewViewAsset() const override {
        return asset_ ? asset_->previewViewAsset() : nullptr;
    }
    platform::av::ControllablePlayer& controls() { return *player_; }

private:
    std::shared_ptr<const VideoAssetDataModel> asset_;
    std::shared_ptr<platform::av::ControllablePlayer> player_;
};

// The context as the recorder reads it; business-intelligence bodies are kept, posts succeed.
class FakeMetricsContext : public VideoMetricsContext {
public:
    explicit FakeMetricsContext(std::shared_ptr<NQVMetrics> metrics) : metrics_(std::move(metrics)) {}
    std::shared_ptr<NQVMetrics> metrics() const override { return metrics_; }
    Promise<std::shared_ptr<const UserDataModel>> loadCurrentUser() override {
        return Promise<std::shared_ptr<const UserDataModel>>::fulfilled(user);
    }
    BusinessIntelligenceMetrics::LogMetric businessIntelligenceLogger() const override {
        auto bodies = postedBodies;
        return [bodies](const std::string& body) {
            bodies->push_back(body);
            return Promise<NQVNetworkingResponsePtr>::fulfilled(nullptr);
        };
    }
    bool isCastPlaying() const override { return castPlaying; }

    std::shared_ptr<const UserDataModel> user;
    bool castPlaying = false;
    std::shared_ptr<std::vector<std::string>> postedBodies = std::make_shared<std::vector<std::string>>();

private:
    std::shared_ptr<NQVMetrics> metrics_;
};

// The text of an element of a business-intelligence body.
std::string elementText(const std::string& body, const std::string& element);

}  // namespace nqv::testing
