/*
 * Loads a stream's playlists once. loadValues queues callers and starts the fetch; readMaster
 * builds the selection groups from the master playlist and fetches the first variant's media
 * playlist; finish stores the outcome and runs every queued completion. Fetch callbacks hold the
 * asset weakly, so a released asset drops its load silently.
 */
#include "Platform/AV/URLAsset.hpp"

#include <limits>

#include "Platform/Net/URLSession.hpp"

namespace platform::av {
namespace {

bool isWebURL(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

std::shared_ptr<URLAsset> URLAsset::make(std::string url) { return std::shared_ptr<URLAsset>(new URLAsset(std::move(url))); }

double URLAsset::duration() const {
    // NaN until loaded, and also when the media playlist is not marked complete.
    if (loadState_ != LoadState::Loaded || !media_.isComplete) return std::numeric_limits<double>::quiet_NaN();
    return media_.totalDuration;
}

MediaSelectionGroupPtr URLAsset::mediaSelectionGroupForMediaCharacteristic(MediaCharacteristic characteristic) const {
    // Any characteristic other than Audible maps to the legible group; either group may be null.
    return characteristic == MediaCharacteristic::Audible ? audible_ : legible_;
}

void URLAsset::loadValues(std::function<void(ErrorPtr)> completion) {
    if (loadState_ == LoadState::Loaded || loadState_ == LoadState::Failed) {
        // Already settled: the completion is posted to the main queue rather than called inline,
        // with the stored error, which is null after success.
        DispatchQueue::main()->async([completion = std::move(completion), error = loadError_] { completion(error); });
        return;
    }
    waiting_.push_back(std::move(completion));
    // While a load is in flight, later callers only queue; finish will call them.
    if (loadState_ == LoadState::Loading) return;
    loadState_ = LoadState::Loading;
    std::weak_ptr<URLAsset> weakSelf = weak_from_this();
    fetch(url_, [weakSelf](std::optional<std::string> text, ErrorPtr error) {
        auto self = weakSelf.lock();
        if (!self) return;
        // text is present here because fetch passes data only with a null error.
        if (error) return self->finish(error);
        self->readMaster(*text);
    });
}

void URLAsset::fetch(const std::string& url, std::function<void(std::optional<std::string>, ErrorPtr)> completion) {
    if (!isWebURL(url)) {
        completion(std::nullopt, makeMediaError(kMediaErrorUnsupportedURL, "The stream address is not supported."));
        return;
    }
    static const auto& session = *new net::URLSessionPtr(
        net::URLSession::sessionWithConfiguration(net::URLSessionConfiguration::defaultSessionConfiguration()));
    net::URLRequest request;
    request.url = url;
    auto task = session->dataTaskWithRequest(
        std::move(request), DispatchQueue::main(),
        [completion = std::move(completion)](net::HTTPResponsePtr response, std::optional<std::string> data, ErrorPtr error) {
            if (error) return completion(std::nullopt, error);
            // A missing response or body, or any status outside 200–299, becomes a playlist error;
            // e.g. a 404 arrives without a transport error but still fails.
            if (!response || response->statusCode() < 200 || response->statusCode() > 299 || !data) {
                return completion(std::nullopt, makeMediaError(kMediaErrorPlaylist, "The stream could not be loaded."));
            }
            completion(std::move(data), nullptr);
        });
    task->resume();
}

void URLAsset::readMaster(const std::string& text) {
    std::string reason;
    auto master = parseMasterPlaylist(text, &reason);
    if (!master) return finish(makeMediaError(kMediaErrorPlaylist, "The stream could not be read."));

    auto audible = std::make_shared<MediaSelectionGroup>();
    audible->characteristic = MediaCharacteristic::Audible;
    auto legible = std::make_shared<MediaSelectionGroup>();
    legible->characteristic = MediaCharacteristic::Legible;
    legible->allowsEmptySelection = true;
    for (const auto& rendition : master->renditions) {
        auto option = std::make_shared<MediaSelectionOption>();
        option->displayName = rendition.name;
        option->languageCode = rendition.language;
        option->isDefault = rendition.isDefault;
        if (rendition.type == "AUDIO") {
            option->mediaType = MediaType::Audio;
            audible->options.push_back(option);
            // The first rendition marked default wins; later defaults stay plain options.
            if (option->isDefault && !audible->defaultOption) audible->defaultOption = option;
        } else if (rendition.type == "SUBTITLES" || rendition.type == "CLOSED-CAPTIONS") {
            option->mediaType = rendition.type == "SUBTITLES" ? MediaType::Subtitle : MediaType::ClosedCaption;
            legible->options.push_back(option);
            if (option->isDefault && !legible->defaultOption) legible->defaultOption = option;
        }
    }
    if (!audible->options.empty()) {
        // An audio group always gets a default, the first option when none is marked; the legible
        // group may have none, since it allows an empty selection.
        if (!audible->defaultOption) audible->defaultOption = audible->options.front();
        audible_ = audible;
    }
    if (!legible->options.empty()) legible_ = legible;

    // Only the first variant is read, its URI resolved against the asset URL.
    auto variantURL = resolvePlaylistURI(url_, master->variants.front().uri);
    std::weak_ptr<URLAsset> weakSelf = weak_from_this();
    fetch(variantURL, [weakSelf](std::optional<std::string> text, ErrorPtr error) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (error) return self->finish(error);
        auto media = parseMediaPlaylist(*text);
        if (!media) return self->finish(makeMediaError(kMediaErrorPlaylist, "The stream could not be read."));
        self->media_ = std::move(*media);
        self->finish(nullptr);
    });
}

void URLAsset::finish(ErrorPtr error) {
    loadState_ = error ? LoadState::Failed : LoadState::Loaded;
    loadError_ = error;
    // The queue is moved out and cleared before any completion runs, so a completion that calls
    // loadValues again sees the settled state and is posted, rather than joining the list being
    // walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& completion : waiting) completion(error);
}

}  // namespace platform::av
