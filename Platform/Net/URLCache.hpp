#pragma once
// The capacities and disk location of a session's reply cache. Replies are not cached yet: the
// sessions only carry the cache's description so that a client made with an identifier has
// one of its own, as the HTTP client expects. Immutable; any thread.

#include <cstdint>
#include <memory>
#include <string>

namespace platform::net {

class URLCache {
public:
    URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath)
        : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), diskPath_(std::move(diskPath)) {}

    // The process-wide cache of sessions made with the default configuration.
    static std::shared_ptr<URLCache> shared() {
        static auto cache = std::make_shared<URLCache>(512 * 1024, 10 * 1024 * 1024, std::string());
        return cache;
    }

    std::uint64_t memoryCapacity() const { return memoryCapacity_; }
    std::uint64_t diskCapacity() const { return diskCapacity_; }
    const std::string& diskPath() const { return diskPath_; }

private:
    std::uint64_t memoryCapacity_;
    std::uint64_t diskCapacity_;
    std::string diskPath_;
};

using URLCachePtr = std::shared_ptr<URLCache>;

}  // namespace platform::net
