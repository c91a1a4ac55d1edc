#pragma once
// The image loader behind remote image views: loads images by URL for targets (views, by their
// identifier), with one fetch per URL however many targets wait for it, and keeps loaded images in
// a shared cache by URL (least recently used first out past the limit). Completions run once, on
// the main queue, for targets still waiting; cancelling the loads of a target drops its callbacks,
// and a fetch that no target waits for any more is cancelled.
//
// How a URL is fetched is the subclass's business: URLImageLoader hands it to a fetcher function
// (the application installs one over its HTTP client), ManualImageLoader lets tests complete
// fetches by hand. Main thread only, except finishFetch, which any thread may call.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Foundation/Error.hpp"
#include "Platform/UIKit/Image.hpp"

namespace platform::ui {

inline constexpr const char* kImageLoaderErrorDomain = "com.nqv.platform.imageLoader";
inline constexpr long kImageLoaderErrorNoFetcher = 1;
inline constexpr long kImageLoaderErrorUnreadable = 2;

class ImageLoader : public std::enable_shared_from_this<ImageLoader> {
public:
    using Completion = std::function<void(std::shared_ptr<const Image> image, ErrorPtr error)>;
    using Target = std::uint64_t;
    using Ticket = std::uint64_t;
    static constexpr std::size_t kDefaultCacheLimit = 256;

    // The loader views use unless given another; a URLImageLoader until replaced.
    static std::shared_ptr<ImageLoader> shared();
    static void setShared(std::shared_ptr<ImageLoader> loader);

    ImageLoader() = default;
    virtual ~ImageLoader() = default;
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // ---- Cache ----------------------------------------------------------------------------
    std::shared_ptr<const Image> cachedImage(const std::string& url);
    void cacheImage(const std::string& url, std::shared_ptr<const Image> image);
    void clearCache();
    std::size_t cacheCount() const { return cacheIndex_.size(); }
    void setCacheLimit(std::size_t limit);

    // ---- Loads ----------------------------------------------------------------------------
    Ticket load(const std::string& url, Target target, Completion completion);
    void cancelLoad(Ticket ticket);
    void cancelLoadsForTarget(Target target);
    std::size_t pendingLoadCount() const;
    bool isFetching(const std::string& url) const { return waiting_.count(url) > 0; }

    // Called by subclasses (from any thread) when a fetch has an image or an error.
    void finishFetch(const std::string& url, std::shared_ptr<const Image> image, ErrorPtr error);

protected:
    virtual void startFetch(const std::string& url) = 0;
    virtual void cancelFetch(const std::string& /*url*/) {}
    // A fetch's result has arrived on the main queue (before the targets hear of it).
    virtual void fetchDidFinish(const std::string& /*url*/) {}

private:
    struct Waiter {
        Ticket ticket;
        Target target;
        Completion completion;
    };
    void deliver(const std::string& url, const std::shared_ptr<const Image>& image, const ErrorPtr& error);
    void dropWaiters(const std::function<bool(const Waiter&)>& shouldDrop);

    std::map<std::string, std::vector<Waiter>> waiting_;
    Ticket nextTicket_ = 1;
    std::list<std::pair<std::string, std::shared_ptr<const Image>>> cacheOrder_;
    std::unordered_map<std::string, decltype(cacheOrder_)::iterator> cacheIndex_;
    std::size_t cacheLimit_ = kDefaultCacheLimit;
};

// Fetches through a function: fetch(url, done) starts a fetch and returns what cancels it (or
// nothing). Without a fetcher only file URLs load (from disk); others fail with
// kImageLoaderErrorNoFetcher.
class URLImageLoader : public ImageLoader {
public:
    using Done = std::function<void(std::shared_ptr<const Image>, ErrorPtr)>;
    using Fetcher = std::function<std::function<void()>(const std::string& url, Done done)>;

    explicit URLImageLoader(Fetcher fetcher = {}) : fetcher_(std::move(fetcher)) {}
    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }

protected:
    void startFetch(const std::string& url) override;
    void cancelFetch(const std::string& url) override;
    void fetchDidFinish(const std::string& url) override { cancels_.erase(url); }

private:
    Fetcher fetcher_;
    std::map<std::string, std::function<void()>> cancels_;
};

// Fetches nothing by itself: tests see the URLs asked for and complete or fail them by hand.
class ManualImageLoader : public ImageLoader {
public:
    // URLs being fetched now, in the order asked.
    const std::vector<std::string>& fetchingURLs() const { return fetching_; }
    // Every URL ever asked for, and every fetch cancelled, in order.
    const std::vector<std::string>& requestedURLs() const { return requested_; }
    const std::vector<std::string>& cancelledURLs() const { return cancelled_; }
    void complete(const std::string& url, std::shared_ptr<const Image> image) { finishFetch(url, std::move(image), nullptr); }
    void fail(const std::string& url, ErrorPtr error) { finishFetch(url, nullptr, std::move(error)); }

protected:
    void startFetch(const std::string& url) override;
    void cancelFetch(const std::string& url) override;
    void fetchDidFinish(const std::string& url) override;

private:
    std::vector<std::string> fetching_;
    std::vector<std::string> requested_;
    std::vector<std::string> cancelled_;
};

}  // namespace platform::ui
