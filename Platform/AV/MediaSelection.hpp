#pragma once
// The renditions of a stream that the viewer may choose among: audio versions (the audible group)
// and subtitles and closed captions (the legible group). Immutable values made by the asset from
// its master playlist; an option is identified by its address, so compare the shared pointers.

#include <memory>
#include <string>
#include <vector>

namespace platform::av {

enum class MediaType { Audio, Subtitle, ClosedCaption };
enum class MediaCharacteristic { Audible, Legible };

struct MediaSelectionOption {
    std::string displayName;
    MediaType mediaType = MediaType::Audio;
    // The rendition's LANGUAGE attribute; empty when it has none.
    std::string languageCode;
    bool isDefault = false;
};
using MediaSelectionOptionPtr = std::shared_ptr<const MediaSelectionOption>;

struct MediaSelectionGroup {
    MediaCharacteristic characteristic = MediaCharacteristic::Audible;
    // In the order of the playlist.
    std::vector<MediaSelectionOptionPtr> options;
    // The legible group may show nothing; the audible one always plays a rendition.
    bool allowsEmptySelection = false;
    // The option the item plays until one is chosen; null for none.
    MediaSelectionOptionPtr defaultOption;
};
using MediaSelectionGroupPtr = std::shared_ptr<const MediaSelectionGroup>;

}  // namespace platform::av
