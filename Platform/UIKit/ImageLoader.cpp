/*
 * Implements the loader's URL-keyed cache and its load bookkeeping. load files each request as a
 * waiter under its URL and starts a fetch only for the first one. Subclasses report results
 * through finishFetch, and deliver hands each result, on the main queue, to every waiter of that
 * URL. The cache is a list ordered from most to least recently used, plus a hash index from URL to
 * list node; the list and the index must stay in step.
 */
#include "Platform/UIKit/ImageLoader.hpp"

#include <algorithm>

#include "Platform/Dispatch/DispatchQueue.hpp"

namespace platform::ui {

namespace {
std::shared_ptr<ImageLoader>& sharedSlot() {
    static std::shared_ptr<ImageLoader> loader = std::make_shared<URLImageLoader>();
    return loader;
}
}  // namespace

std::shared_ptr<ImageLoader> ImageLoader::shared() { return sharedSlot(); }

void ImageLoader::setShared(std::shared_ptr<ImageLoader> loader) {
    // Passing null installs a fresh URLImageLoader rather than leaving views with no loader; its
    // cache starts empty.
    sharedSlot() = loader ? std::move(loader) : std::make_shared<URLImageLoader>();
}

// ---- Cache ----------------------------------------------------------------------------------

std::shared_ptr<const Image> ImageLoader::cachedImage(const std::string& url) {
    auto found = cacheIndex_.find(url);
    if (found == cacheIndex_.end()) return nullptr;
    // A hit moves the entry to the front as the most recently used; splice relinks the node, so
    // the iterator kept in cacheIndex_ stays valid.
    cacheOrder_.splice(cacheOrder_.begin(), cacheOrder_, found->second);
    return found->second->second;
}

void ImageLoader::cacheImage(const std::string& url, std::shared_ptr<const Image> image) {
    if (!image) return;
    auto found = cacheIndex_.find(url);
    if (found != cacheIndex_.end()) {
        found->second->second = std::move(image);
        cacheOrder_.splice(cacheOrder_.begin(), cacheOrder_, found->second);
        return;
    }
    cacheOrder_.emplace_front(url, std::move(image));
    cacheIndex_[url] = cacheOrder_.begin();
    // Re-applying the current limit trims from the back: with limit 2 holding B then A, caching C
    // evicts A; a limit of 0 drops the new image at once.
    setCacheLimit(cacheLimit_);
}

void ImageLoader::clearCache() {
    cacheOrder_.clear();
    cacheIndex_.clear();
}

void ImageLoader::setCacheLimit(std::size_t limit) {
    cacheLimit_ = limit;
    while (cacheIndex_.size() > cacheLimit_) {
        cacheIndex_.erase(cacheOrder_.back().first);
        cacheOrder_.pop_back();
    }
}

// ---- Loads ----------------------------------------------------------------------------------

ImageLoader::Ticket ImageLoader::load(const std::string& url, Target target, Completion completion) {
    // Tickets count up from 1 on every call, so each one names a single request even when several
    // share a URL; load itself never looks in the cache.
    Ticket ticket = nextTicket_++;
    auto& waiters = waiting_[url];
    bool first = waiters.empty();
    waiters.push_back({ticket, target, std::move(completion)});
    // Only the first waiter of a URL starts a fetch; later ones join it and get the same result.
    if (first) startFetch(url);
    return ticket;
}

void ImageLoader::dropWaiters(const std::function<bool(const Waiter&)>& shouldDrop) {
    std::vector<std::string> abandoned;
    for (auto& [url, waiters] : waiting_) {
        waiters.erase(std::remove_if(waiters.begin(), waiters.end(), shouldDrop), waiters.end());
        if (waiters.empty()) abandoned.push_back(url);
    }
    for (const auto& url : abandoned) {
        waiting_.erase(url);
        cancelFetch(url);
    }
}

void ImageLoader::cancelLoad(Ticket ticket) {
    dropWaiters([ticket](const Waiter& waiter) { return waiter.ticket == ticket; });
}

void ImageLoader::cancelLoadsForTarget(Target target) {
    dropWaiters([target](const Waiter& waiter) { return waiter.target == target; });
}

std::size_t ImageLoader::pendingLoadCount() const {
    std::size_t count = 0;
    for (const auto& [url, waiters] : waiting_) count += waiters.size();
    return count;
}

void ImageLoader::finishFetch(const std::string& url, std::shared_ptr<const Image> image, ErrorPtr error) {
    // The result travels to the main queue under a weak pointer, so a loader released in the
    // meantime drops it instead of being kept alive.
    std::weak_ptr<ImageLoader> weakSelf = weak_from_this();
    DispatchQueue::main()->async([weakSelf, url, image = std::move(image), error = std::move(error)] {
        if (auto self = weakSelf.lock()) self->deliver(url, image, error);
    });
}

void ImageLoader::deliver(const std::string& url, const std::shared_ptr<const Image>& image, const ErrorPtr& error) {
    fetchDidFinish(url);
    auto found = waiting_.find(url);
    // A loaded image is cached even when no target waits for it any more.
    if (image) cacheImage(url, image);
    if (found == waiting_.end()) return;
    // Waiters are moved out and the entry erased before any completion runs, so a completion that
    // calls load for this URL starts a new fetch instead of joining this finished one.
    auto waiters = std::move(found->second);
    waiting_.erase(found);
    ErrorPtr reported = error;
    // A fetch that reports neither an image nor an error still fails its waiters, with
    // kImageLoaderErrorUnreadable.
    if (!image && !reported) {
        reported = makeError(kImageLoaderErrorDomain, kImageLoaderErrorUnreadable,
                             {{kLocalizedDescriptionKey, "The image could not be read"}});
    }
    for (auto& waiter : waiters) {
        if (waiter.completion) waiter.completion(image, image ? nullptr : reported);
    }
}

// ---- URL loader -----------------------------------------------------------------------------

void URLImageLoader::startFetch(const std::string& url) {
    // The done callback holds the loader weakly and goes through finishFetch, so the fetcher may
    // call it from any thread. The returned canceller is kept by URL until cancelFetch or
    // fetchDidFinish removes it.
    if (fetcher_) {
        auto cancel = fetcher_(url, [weak = std::weak_ptr<ImageLoader>(weak_from_this()), url](
                                        std::shared_ptr<const Image> image, ErrorPtr error) {
            if (auto self = weak.lock()) self->finishFetch(url, std::move(image), std::move(error));
        });
        if (cancel) cancels_[url] = std::move(cancel);
        return;
    }
    const std::string filePrefix = "file://";
    // rfind at position 0 only tests for the prefix; the rest of the URL becomes the file path.
    if (url.rfind(filePrefix, 0) == 0) {
        auto image = Image::fromFile(url.substr(filePrefix.size()));
        finishFetch(url, image,
                    image ? nullptr
                          : makeError(kImageLoaderErrorDomain, kImageLoaderErrorUnreadable,
                                      {{kLocalizedDescriptionKey, "The image file could not be read"}}));
        return;
    }
    finishFetch(url, nullptr,
                makeError(kImageLoaderErrorDomain, kImageLoaderErrorNoFetcher,
                          {{kLocalizedDescriptionKey, "No fetcher is installed for remote images"}}));
}

void URLImageLoader::cancelFetch(const std::string& url) {
    auto found = cancels_.find(url);
    if (found == cancels_.end()) return;
    auto cancel = std::move(found->second);
    cancels_.erase(found);
    if (cancel) cancel();
}

// ---- Manual loader --------------------------------------------------------------------------

void ManualImageLoader::startFetch(const std::string& url) {
    fetching_.push_back(url);
    requested_.push_back(url);
}

void ManualImageLoader::cancelFetch(const std::string& url) {
    fetching_.erase(std::remove(fetching_.begin(), fetching_.end(), url), fetching_.end());
    cancelled_.push_back(url);
}

}  // namespace platform::ui

namespace platform::ui {

void ManualImageLoader::fetchDidFinish(const std::string& url) {
    fetching_.erase(std::remove(fetching_.begin(), fetching_.end(), url), fetching_.end());
}

}  // namespace platform::ui
