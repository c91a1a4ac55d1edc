#pragma once
// One resume point: the cut id (offering key) it belongs to, the position and, when the service
// knows it, the programme's running time. A plain value: the marker cache keeps its own and hands
// out copies, so a reader never shares a record that the cache changes.

#include <memory>
#include <optional>
#include <string>

namespace nqv {

class PlaybackMarkerDataModel {
public:
    PlaybackMarkerDataModel() = default;
    PlaybackMarkerDataModel(std::optional<std::string> cutId, std::optional<double> positionInSeconds,
                            std::optional<double> durationInSeconds)
        : cutId_(std::move(cutId)), positionInSeconds_(positionInSeconds), durationInSeconds_(durationInSeconds) {}

    const std::optional<std::string>& cutId() const { return cutId_; }
    void setCutId(std::optional<std::string> cutId) { cutId_ = std::move(cutId); }
    const std::optional<double>& positionInSeconds() const { return positionInSeconds_; }
    void setPositionInSeconds(std::optional<double> position) { positionInSeconds_ = position; }
    // Absent when the running time is unknown.
    const std::optional<double>& durationInSeconds() const { return durationInSeconds_; }
    void setDurationInSeconds(std::optional<double> duration) { durationInSeconds_ = duration; }

    friend bool operator==(const PlaybackMarkerDataModel&, const PlaybackMarkerDataModel&) = default;

private:
    std::optional<std::string> cutId_;
    std::optional<double> positionInSeconds_;
    std::optional<double> durationInSeconds_;
};

using PlaybackMarkerDataModelPtr = std::shared_ptr<const PlaybackMarkerDataModel>;

}  // namespace nqv
