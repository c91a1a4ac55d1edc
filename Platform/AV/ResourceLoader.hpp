#pragma once
// The asset's resource loader: where the player asks the application for what it cannot load
// itself, here the content keys of "skd" URIs. Each request is a LoadingRequest handed to the
// delegate on the delegate queue; the delegate answers later with the key bytes (respond, then
// finish) or with an error. A declined request (the delegate returns false) fails the item.
//
// LoadingRequest: any thread (guarded by one mutex); it settles once, and tells its item on the
// main queue. ResourceLoader: its delegate and queue are set before the item is played; the
// delegate is held weakly.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Error.hpp"

namespace platform::av {

inline constexpr const char* kMediaErrorDomain = "platform.av";
enum MediaErrorCode : std::int64_t {
    kMediaErrorUnknown = -1,
    kMediaErrorPlaylist = -11800,
    kMediaErrorKeyDeclined = -11801,
    kMediaErrorKeyRequest = -11802,
    kMediaErrorUnsupportedURL = -11803,
};
ErrorPtr makeMediaError(MediaErrorCode code, const std::string& description);

class LoadingRequest {
public:
    enum class State { Waiting, Finished, Failed };
    using Settled = std::function<void(State, ErrorPtr)>;

    LoadingRequest(std::string url, Settled settled);

    // The address the player asks for ("skd://...").
    const std::string& url() const { return url_; }

    // The key request the key server reads: made from the application's certificate and the
    // content identifier. Fails without a certificate or identifier.
    std::optional<std::string> streamingContentKeyRequestData(const std::string& applicationCertificate,
                                                              const std::string& contentIdentifier,
                                                              ErrorPtr* error) const;
    // The answer's bytes, then `finishLoading` (or `finishLoadingWithError`). After the first of
    // the two finishes, later calls do nothing.
    void respondWithData(const std::string& data);
    void finishLoading();
    void finishLoadingWithError(ErrorPtr error);

    State state() const;
    bool isFinished() const { return state() != State::Waiting; }
    // The bytes handed to the player (tests); empty until an answer came.
    std::string receivedData() const;

private:
    void settle(State state, ErrorPtr error);

    const std::string url_;
    mutable std::mutex mutex_;
    Settled settled_;
    State state_ = State::Waiting;
    std::string data_;
};
using LoadingRequestPtr = std::shared_ptr<LoadingRequest>;

class ResourceLoader;

class ResourceLoaderDelegate {
public:
    virtual ~ResourceLoaderDelegate() = default;
    // True when the delegate takes charge of the request and will finish it.
    virtual bool shouldWaitForLoadingOfRequestedResource(ResourceLoader& loader, const LoadingRequestPtr& request) = 0;
};

class ResourceLoader {
public:
    void setDelegate(std::weak_ptr<ResourceLoaderDelegate> delegate, DispatchQueuePtr queue);
    std::shared_ptr<ResourceLoaderDelegate> delegate() const;
    DispatchQueuePtr delegateQueue() const;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<ResourceLoaderDelegate> delegate_;
    DispatchQueuePtr delegateQueue_;
};

}  // namespace platform::av
