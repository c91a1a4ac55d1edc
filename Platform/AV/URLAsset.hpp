#pragma once
// A stream named by URL: its HLS master playlist and its first variant's media playlist, read
// over the project's HTTP client (TLS verified; only http and https). What they give: the
// duration (NaN for a stream without an end), the segment starts (where a seek may land), the key
// URIs the segments need, and the audible and legible selection groups.
//
// Main queue only. Loads once; every `loadValues` caller is told, on the main queue, when the
// playlists have been read or have failed. Owns its resource loader.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AV/HLSPlaylist.hpp"
#include "Platform/AV/MediaSelection.hpp"
#include "Platform/AV/ResourceLoader.hpp"
#include "Platform/Foundation/Error.hpp"

namespace platform::av {

class URLAsset : public std::enable_shared_from_this<URLAsset> {
public:
    static std::shared_ptr<URLAsset> make(std::string url);

    const std::string& url() const { return url_; }
    ResourceLoader& resourceLoader() { return resourceLoader_; }

    enum class LoadState { NotLoaded, Loading, Loaded, Failed };
    LoadState loadState() const { return loadState_; }
    // Reads the playlists once; `completion` gets null or the error, on the main queue.
    void loadValues(std::function<void(ErrorPtr)> completion);

    // Once loaded:
    double duration() const;
    const std::vector<double>& segmentStarts() const { return media_.segmentStarts; }
    const std::vector<std::string>& keyURIs() const { return media_.keyURIs; }
    // Null when the stream has no rendition of that kind.
    MediaSelectionGroupPtr mediaSelectionGroupForMediaCharacteristic(MediaCharacteristic characteristic) const;

private:
    explicit URLAsset(std::string url) : url_(std::move(url)) {}
    void fetch(const std::string& url, std::function<void(std::optional<std::string>, ErrorPtr)> completion);
    void readMaster(const std::string& text);
    void finish(ErrorPtr error);

    const std::string url_;
    ResourceLoader resourceLoader_;
    LoadState loadState_ = LoadState::NotLoaded;
    ErrorPtr loadError_;
    std::vector<std::function<void(ErrorPtr)>> waiting_;
    HLSMediaPlaylist media_;
    MediaSelectionGroupPtr audible_;
    MediaSelectionGroupPtr legible_;
};
using URLAssetPtr = std::shared_ptr<URLAsset>;

}  // namespace platform::av
