/*
 * Reads the receiver's JSON replies into the player-state and asset-details records. Each field is
 * looked up by name and kept only when its JSON type matches, so a malformed or non-object message
 * yields a record of empty fields rather than an error.
 */
#include "Classes/Chromecast/ChromecastMessages.hpp"

namespace nqv {

namespace {

std::optional<std::string> castMessageText(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// A boolean counts as a number here: true reads 1.0 and false 0.0, while a string such as "1"
// reads as absent.
std::optional<double> castMessageNumber(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (found->is_boolean()) return found->get<bool>() ? 1.0 : 0.0;
    if (!found->is_number()) return std::nullopt;
    return found->get<double>();
}

// Shared by both parsers, so the asset details also carry the five player-state fields found in
// the same message.
void castFillPlayerState(ChromecastPlayerState& state, const nlohmann::json& object) {
    state.success = castMessageNumber(object, "success");
    state.isPrerolling = castMessageNumber(object, "isPrerolling");
    state.closedCaptionsVisible = castMessageNumber(object, "closedCaptionsVisible");
    state.playerState = castMessageText(object, "playerState");
    state.type = castMessageText(object, "type");
}

}  // namespace

ChromecastPlayerState ChromecastPlayerState::fromJSON(const nlohmann::json& object) {
    ChromecastPlayerState state;
    if (object.is_object()) castFillPlayerState(state, object);
    return state;
}

// Both closedCaptionsVisible (through castFillPlayerState) and closed_captions_visible are read;
// they are distinct keys, each filled only from its own name.
ChromecastAssetDetails ChromecastAssetDetails::fromJSON(const nlohmann::json& object) {
    ChromecastAssetDetails details;
    if (!object.is_object()) return details;
    castFillPlayerState(details, object);
    details.episodeInSeasonDisp = castMessageText(object, "episodeInSeasonDisp");
    details.featureTkey = castMessageText(object, "featureTkey");
    details.imageUrl = castMessageText(object, "imageUrl");
    details.closed_captions = castMessageNumber(object, "closed_captions");
    details.closedCaptionsAvailable = castMessageNumber(object, "closedCaptionsAvailable");
    details.title = castMessageText(object, "title");
    details.closed_captions_visible = castMessageNumber(object, "closed_captions_visible");
    details.summary = castMessageText(object, "summary");
    details.duration = castMessageNumber(object, "duration");
    details.season = castMessageText(object, "season");
    details.requestID = castMessageNumber(object, "requestID");
    return details;
}

}  // namespace nqv
