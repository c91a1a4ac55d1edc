/*
 * Backs the key-loading path. A LoadingRequest collects response data and settles once, calling
 * its callback with the final state; a ResourceLoader holds the delegate and its queue. Each
 * object's fields sit behind a mutex because delegates answer from their own queue. The callback
 * runs outside the lock, so it may call back into the request.
 */
#include "Platform/AV/ResourceLoader.hpp"

#include "Platform/Foundation/Base64.hpp"

namespace platform::av {

ErrorPtr makeMediaError(MediaErrorCode code, const std::string& description) {
    return makeError(kMediaErrorDomain, code, {{kLocalizedDescriptionKey, description}});
}

LoadingRequest::LoadingRequest(std::string url, Settled settled) : url_(std::move(url)), settled_(std::move(settled)) {}

std::optional<std::string> LoadingRequest::streamingContentKeyRequestData(const std::string& applicationCertificate,
                                                                          const std::string& contentIdentifier,
                                                                          ErrorPtr* error) const {
    // If either input is empty, no data comes back and, when `error` is given, it gets a
    // key-request error.
    if (applicationCertificate.empty() || contentIdentifier.empty()) {
        if (error) *error = makeMediaError(kMediaErrorKeyRequest, "The key request needs a certificate and a content identifier.");
        return std::nullopt;
    }
    // What a key server of this stand-in reads: the identifier asked for and the certificate's holder.
    return "SPC:" + contentIdentifier + "|" + base64Encoded(applicationCertificate);
}

void LoadingRequest::respondWithData(const std::string& data) {
    std::lock_guard lock(mutex_);
    // Data arriving after the request settled is dropped.
    if (state_ == State::Waiting) data_ += data;
}

void LoadingRequest::finishLoading() {
    bool empty;
    {
        std::lock_guard lock(mutex_);
        // Only emptiness is read under the lock; settle takes the lock again itself.
        empty = data_.empty();
    }
    // A key request finished without a key cannot decrypt anything.
    if (empty) {
        settle(State::Failed, makeMediaError(kMediaErrorKeyRequest, "The content key is missing."));
        return;
    }
    settle(State::Finished, nullptr);
}

void LoadingRequest::finishLoadingWithError(ErrorPtr error) {
    // A null error still fails the request, with an unknown-error code.
    if (!error) error = makeMediaError(kMediaErrorUnknown, "The key request failed.");
    settle(State::Failed, std::move(error));
}

void LoadingRequest::settle(State state, ErrorPtr error) {
    Settled settled;
    {
        std::lock_guard lock(mutex_);
        // Only the first settle counts; later finishes or errors return without calling anyone.
        if (state_ != State::Waiting) return;
        state_ = state;
        // The callback is moved out, so it runs at most once and is released afterwards.
        settled = std::move(settled_);
    }
    if (settled) settled(state, std::move(error));
}

LoadingRequest::State LoadingRequest::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string LoadingRequest::receivedData() const {
    std::lock_guard lock(mutex_);
    return data_;
}

void ResourceLoader::setDelegate(std::weak_ptr<ResourceLoaderDelegate> delegate, DispatchQueuePtr queue) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
    delegateQueue_ = std::move(queue);
}

std::shared_ptr<ResourceLoaderDelegate> ResourceLoader::delegate() const {
    std::lock_guard lock(mutex_);
    // A delegate that has been released reads as null; the loader never keeps it alive.
    return delegate_.lock();
}

DispatchQueuePtr ResourceLoader::delegateQueue() const {
    std::lock_guard lock(mutex_);
    return delegateQueue_;
}

}  // namespace platform::av
