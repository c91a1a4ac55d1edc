#pragma once
// What the player reads of HLS playlists: a master playlist's renditions (EXT-X-MEDIA) and
// variants (EXT-X-STREAM-INF), a media playlist's segments, key URIs (EXT-X-KEY) and whether it
// is complete (EXT-X-ENDLIST). Text in, values out; no network. Any thread.

#include <optional>
#include <string>
#include <vector>

namespace platform::av {

struct HLSRendition {
    // AUDIO, SUBTITLES or CLOSED-CAPTIONS.
    std::string type;
    std::string groupId;
    std::string name;
    std::string language;
    bool isDefault = false;
    std::string uri;
};

struct HLSVariant {
    long bandwidth = 0;
    std::string uri;
};

struct HLSMasterPlaylist {
    std::vector<HLSRendition> renditions;
    std::vector<HLSVariant> variants;
};

struct HLSMediaPlaylist {
    // Start times of the segments, in order; the last segment ends at `totalDuration`.
    std::vector<double> segmentStarts;
    double totalDuration = 0;
    bool isComplete = false;
    // The URIs of the keys the segments need, each once, in order of appearance.
    std::vector<std::string> keyURIs;
};

// Absent (with a reason in `error`) when the text is not a playlist of that kind.
std::optional<HLSMasterPlaylist> parseMasterPlaylist(const std::string& text, std::string* error = nullptr);
std::optional<HLSMediaPlaylist> parseMediaPlaylist(const std::string& text, std::string* error = nullptr);
// `reference` resolved against the playlist address `base` (absolute, root-relative or relative).
std::string resolvePlaylistURI(const std::string& base, const std::string& reference);

}  // namespace platform::av
