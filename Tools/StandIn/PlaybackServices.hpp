#pragma once
// The stand-in's playback services: the play start of a programme, its HLS master and media
// playlists, and the key server.
//
// - `GET /qx/<code>/playback/start/<aff>/<user>/VID<programme>`: the play-start document made out
//   for that programme (video key "VK-<programme>", stream `/media/<programme>/master.m3u8`).
// - `GET /media/<programme>/master.m3u8`: audio renditions English and Spanish, subtitles English
//   and Spanish and closed captions (the preview P300 has audio only), two variants.
// - `GET /media/<programme>/{hd,sd,audio-en,audio-es,subs-en,subs-es}.m3u8`: a VOD media playlist
//   of 10 s segments as long as the programme's runtime; audio and video segments are keyed
//   with `skd://<programme>/key/1`.
// - `POST /qx/<code>/drm/entitlement` (form "spc", "dvc", "vid", "prd", "assetId"): the key of the
//   asset id in Base64. The asset ids of three test streams answer otherwise: "REFUSED/key/1" an
//   error reply, "EMPTY/key/1" an empty body, "GARBLED/key/1" text that is not Base64. A request
//   without an asset id gets the plain entitlement document.
//
// A programme is known when it has a feature document (its runtime comes from there), or is the
// preview P300 or one of the three test streams. Stateless; any thread.

#include <filesystem>
#include <optional>
#include <string>

namespace nqv::standin {

struct CannedReply;
struct SessionRequest;

class PlaybackServices {
public:
    explicit PlaybackServices(std::filesystem::path dataDirectory);

    // The reply of a playback service, or none when the request is not one of them.
    std::optional<CannedReply> answer(const SessionRequest& request) const;

    // The key the server hands out for an asset id (tests compare what the player received).
    static std::string keyForAssetId(const std::string& assetId);
    // Seconds of the programme's stream; none for an unknown programme.
    std::optional<double> runtimeOf(const std::string& programme) const;

private:
    CannedReply playStart(const std::string& programme) const;
    std::optional<CannedReply> playlist(const std::string& programme, const std::string& name) const;
    CannedReply entitlement(const SessionRequest& request) const;

    std::filesystem::path dataDirectory_;
};

}  // namespace nqv::standin
