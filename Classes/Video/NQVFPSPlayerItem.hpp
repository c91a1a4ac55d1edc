#pragma once
// The player item of one protected stream, made from its playback record: the stream's asset,
// the seek to the record's start time (never after it), the `finished` flag raised when the
// stream has played to its end, and the answers to the stream's content-key requests.
//
// Key requests come on the one process-wide serial queue "NQVFPSPlayerItem queue": for an "skd"
// key the item makes the key request from the application certificate (the resource NQV.der of
// the VideoPlayer bundle, read once per process) and the content identifier (the key URL's host
// and path), posts it to the key service, and hands the Base64-decoded key to the request. A
// refused, empty or undecodable answer finishes the request with an error, which fails the item.
// Key requests and keys are never logged.
//
// Made on any queue; `finished` changes and is observed on the main queue. The context is held
// strongly (set before playback); the asset's loader holds the item weakly as its delegate.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Classes/Video/NQVFPSVideoDataModel.hpp"
#include "Classes/Video/PlaybackContext.hpp"
#include "Platform/AV/PlayerItem.hpp"

namespace nqv {

inline constexpr const char* kKeyRequestErrorDomain = "com.nqv.keyrequest";

class NQVFPSPlayerItem : public platform::av::PlayerItem, public platform::av::ResourceLoaderDelegate {
public:
    static constexpr const char* kKeyRequestQueueLabel = "NQVFPSPlayerItem queue";

    // Null when the record has no stream address of the web (http or https).
    static std::shared_ptr<NQVFPSPlayerItem> initWithDataModel(const NQVFPSVideoDataModelPtr& dataModel);

    PlaybackContextPtr context() const;
    void setContext(PlaybackContextPtr context);
    const NQVFPSVideoDataModelPtr& dataModel() const { return dataModel_; }
    const platform::Property<bool>& finished() const { return finished_; }

    bool shouldWaitForLoadingOfRequestedResource(platform::av::ResourceLoader& loader,
                                                 const platform::av::LoadingRequestPtr& request) override;

    // The key-request queue, made once.
    static platform::DispatchQueuePtr keyRequestQueue();
    // "K1/cut/9" for "skd://K1/cut/9"; none when the URL is not an "skd" URL.
    static std::optional<std::string> contentIdentifierForKeyURL(const std::string& url);
    // The certificate's bytes, read at the first call; empty when the resource is missing.
    static const std::string& applicationCertificate();
    // How many times the certificate file was read (tests).
    static int certificateReadsForTesting();

private:
    NQVFPSPlayerItem(platform::av::URLAssetPtr asset, NQVFPSVideoDataModelPtr dataModel);
    void itemDidFinishPlaying();

    NQVFPSVideoDataModelPtr dataModel_;
    mutable std::mutex mutex_;
    PlaybackContextPtr context_;  // guarded by mutex_
    platform::Property<bool> finished_{false};
    platform::Subscription playedToEnd_;
};

using NQVFPSPlayerItemPtr = std::shared_ptr<NQVFPSPlayerItem>;

}  // namespace nqv
