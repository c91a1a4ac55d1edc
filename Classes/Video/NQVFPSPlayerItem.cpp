/*
 * Builds the player item for one protected stream from its playback record and answers that
 * stream's content-key requests. `initWithDataModel` checks the stream address, installs the item
 * as the asset loader's delegate, seeks to the start time and observes the played-to-end event. On
 * the key queue, `shouldWaitForLoadingOfRequestedResource` turns an "skd" URL into a content
 * identifier and builds request data from the certificate. It posts that data with the record's
 * fields to the entitlement service and finishes the loading request with the decoded key or an
 * error. The context is read on the key queue under the mutex.
 */
#include "Classes/Video/NQVFPSPlayerItem.hpp"

#include <atomic>
#include <fstream>
#include <sstream>

#include "Classes/Session/QXSession.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Base64.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {
namespace {

std::atomic<int>& certificateReads() {
    // A function-local static, so the counter exists before the first certificate read whatever
    // the order of static initialisation.
    static std::atomic<int> reads{0};
    return reads;
}

// The whole file is read as bytes, and `nullopt` comes back only when the file cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

platform::ErrorPtr keyError(const std::string& description) {
    // Every key failure made here uses code 1 of the key-request domain, with the given text as
    // its localized description.
    return platform::makeError(kKeyRequestErrorDomain, 1, {{platform::kLocalizedDescriptionKey, description}});
}

bool isWebURL(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

NQVFPSPlayerItem::NQVFPSPlayerItem(platform::av::URLAssetPtr asset, NQVFPSVideoDataModelPtr dataModel)
    : PlayerItem(std::move(asset)), dataModel_(std::move(dataModel)) {}

std::shared_ptr<NQVFPSPlayerItem> NQVFPSPlayerItem::initWithDataModel(const NQVFPSVideoDataModelPtr& dataModel) {
    if (!dataModel || !dataModel->videoURL() || !isWebURL(dataModel->videoURL()->absoluteString())) {
        platform::logMessage(platform::LogLevel::Error, "The playback record has no stream address to play");
        return nullptr;
    }
    auto asset = platform::av::URLAsset::make(dataModel->videoURL()->absoluteString());
    std::shared_ptr<NQVFPSPlayerItem> item(new NQVFPSPlayerItem(asset, dataModel));
    // The delegate is in place before anything can load, so no key request comes without one.
    asset->resourceLoader().setDelegate(std::weak_ptr<NQVFPSPlayerItem>(item), keyRequestQueue());
    // Playback may begin before the start time (on a key frame) but never after it.
    item->seekToTime(dataModel->startTime(), platform::av::kTimeInfinity, 0, nullptr);
    std::weak_ptr<NQVFPSPlayerItem> weakItem = item;
    // The closure holds the item weakly because the item owns this subscription, and a strong
    // capture would keep the item alive through its own subscription.
    item->playedToEnd_ = item->observePlayedToEnd([weakItem] {
        if (auto self = weakItem.lock()) self->itemDidFinishPlaying();
    });
    return item;
}

PlaybackContextPtr NQVFPSPlayerItem::context() const {
    // The key queue reads the context while the player screen sets it, hence the lock.
    std::lock_guard lock(mutex_);
    return context_;
}

void NQVFPSPlayerItem::setContext(PlaybackContextPtr context) {
    std::lock_guard lock(mutex_);
    context_ = std::move(context);
}

void NQVFPSPlayerItem::itemDidFinishPlaying() {
    // The flag is set only on its first change, so a repeated end notification does not notify
    // observers again.
    if (!finished_.value()) finished_.set(true);
}

platform::DispatchQueuePtr NQVFPSPlayerItem::keyRequestQueue() {
    // One serial queue for the whole process, never destroyed, so key requests from every item are
    // handled one at a time.
    static const auto& queue = *new platform::DispatchQueuePtr(platform::DispatchQueue::makeSerial(kKeyRequestQueueLabel));
    return queue;
}

std::optional<std::string> NQVFPSPlayerItem::contentIdentifierForKeyURL(const std::string& url) {
    static constexpr std::string_view kPrefix = "skd://";
    if (url.size() < kPrefix.size()) return std::nullopt;
    for (std::size_t index = 0; index < kPrefix.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(url[index])) != kPrefix[index]) return std::nullopt;
    }
    std::string rest = url.substr(kPrefix.size());
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty()) return std::nullopt;
    return rest;
}

const std::string& NQVFPSPlayerItem::applicationCertificate() {
    // A function-local static is initialised once even under concurrent calls from the key queue,
    // so the counter ends at 1. If neither path yields the file, the certificate is empty for the
    // rest of the process.
    static const std::string& certificate = *new std::string([] {
        ++certificateReads();
        auto& bundle = platform::Bundle::main();
        if (auto bytes = readFile(bundle.resourceDirectory() / "VideoPlayer.bundle" / "NQV.der")) return *bytes;
        if (auto path = bundle.pathForResource("NQV", "der")) return readFile(*path).value_or("");
        return std::string();
    }());
    return certificate;
}

int NQVFPSPlayerItem::certificateReadsForTesting() { return certificateReads().load(); }

bool NQVFPSPlayerItem::shouldWaitForLoadingOfRequestedResource(platform::av::ResourceLoader&,
                                                               const platform::av::LoadingRequestPtr& request) {
    auto contentIdentifier = contentIdentifierForKeyURL(request->url());
    // Returning false for a URL that is not an "skd" URL leaves the request to the loader instead
    // of this delegate.
    if (!contentIdentifier) return false;
    platform::ErrorPtr error;
    auto requestData = request->streamingContentKeyRequestData(applicationCertificate(), *contentIdentifier, &error);
    // Without request data the request is not taken, and only the error text or "no data" is
    // logged, never the data itself.
    if (!requestData || requestData->empty()) {
        platform::logFormat(platform::LogLevel::Error, "Error creating server request: {}",
                            error ? error->localizedDescription() : std::string("no data"));
        return false;
    }
    if (!context()) {
        // A programming error; the request fails rather than leaving playback waiting for ever.
        platform::logMessage(platform::LogLevel::Error, "Application Context was not provided");
        request->finishLoadingWithError(keyError("The video could not be played."));
        return true;
    }
    // The request data travels as Base64 under "spc". A missing vid or prd is sent as an empty
    // string, and the content identifier goes under "assetId".
    nlohmann::json parameters = {{"spc", platform::base64Encoded(*requestData)},
                                 {"dvc", dataModel_->dvc()},
                                 {"vid", dataModel_->vid().value_or("")},
                                 {"prd", dataModel_->prd().value_or("")},
                                 {"assetId", *contentIdentifier}};
    // The reply is handled on the key queue, and the captured request stays alive until the
    // service answers.
    QXSession::loadEntitlementWithParameters(parameters)
        .done(
            [request](const std::string& reply) {
                auto key = platform::base64Decoded(reply);
                // An undecodable reply and a reply that decodes to nothing both fail the request,
                // rather than handing the player an empty key.
                if (!key || key->empty()) {
                    request->finishLoadingWithError(keyError("The video could not be played."));
                    return;
                }
                request->respondWithData(*key);
                request->finishLoading();
            },
            [request](const platform::ErrorPtr& error) { request->finishLoadingWithError(error); },
            keyRequestQueue());
    // True means this delegate will finish the request later, from the reply handlers above.
    return true;
}

}  // namespace nqv
