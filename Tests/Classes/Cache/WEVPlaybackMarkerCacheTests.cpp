// The resume-point cache on its own queue.

#include "Classes/Cache/WEVPlaybackMarkerCache.hpp"

#include <future>

#include <gtest/gtest.h>

#include "Platform/Foundation/Precondition.hpp"

namespace nqv {
namespace {

// Wraps the work in a packaged task, posts it to this cache's queue and blocks on its future, so
// methods that must run on the queue can be called while the test thread still gets the result.
// Capturing the task by reference works only because get() does not return until the task has run.
template <typename Work>
auto onQueue(WEVPlaybackMarkerCache& cache, Work work) {
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    cache.cacheQueue()->async([&task] { task(); });
    return result.get();
}

TEST(WEVPlaybackMarkerCacheTest, CutIdsIgnoreLetterCase) {
    WEVPlaybackMarkerCache cache;
    auto marker = onQueue(cache, [&] {
        // The second marker has no cut id; it is stored next to the first without hiding it from
        // the lookup below.
        cache.updateWithPlaybackMarkers({PlaybackMarkerDataModel("ab-1", 10, 100), PlaybackMarkerDataModel({}, 5, 5)});
        // The marker was stored as "ab-1" and is looked up as "AB-1"; keys are normalized to upper
        // case, as the normalizeKey check confirms.
        return cache.markerForIdentifier("AB-1");
    });
    ASSERT_TRUE(marker);
    EXPECT_EQ(*marker, PlaybackMarkerDataModel("ab-1", 10, 100));
    EXPECT_EQ(WEVPlaybackMarkerCache::normalizeKey("ab-1"), "AB-1");
}

TEST(WEVPlaybackMarkerCacheTest, AnUpdateMovesAKnownMarkerOrCreatesOne) {
    WEVPlaybackMarkerCache cache;
    auto [moved, created, handedOut] = onQueue(cache, [&] {
        cache.updateWithPlaybackMarkers({PlaybackMarkerDataModel("A", 10, 100)});
        auto before = cache.markerForIdentifier("a");
        // Moves the known marker to 50; the 999 passed as duration is not applied, and the marker
        // keeps its 100.
        cache.updateMarkerForIdentifier("a", 50, 999);
        cache.updateMarkerForIdentifier("new", 7, 70);
        return std::tuple{cache.markerForIdentifier("A"), cache.markerForIdentifier("NEW"), before};
    });
    EXPECT_EQ(*moved, PlaybackMarkerDataModel("A", 50, 100)) << "the duration stays";
    EXPECT_EQ(*created, PlaybackMarkerDataModel("new", 7, 70)) << "the cut id as given";
    // `before` was read ahead of the update and still shows 10, so a later update does not reach a
    // marker already handed out.
    EXPECT_EQ(handedOut->positionInSeconds(), 10) << "a marker handed out is a copy";
}

TEST(WEVPlaybackMarkerCacheTest, EachCacheHasItsOwnQueueAndUseOffItIsRefused) {
    WEVPlaybackMarkerCache first;
    WEVPlaybackMarkerCache second;
    EXPECT_NE(first.cacheQueue(), second.cacheQueue());
    EXPECT_EQ(first.cacheQueue(), first.cacheQueue());
    EXPECT_EQ(first.cacheQueue()->label(), "com.nqv.playbackmarkerCache");
    // A call made off the cache's queue fails its precondition, which surfaces here as an
    // exception.
    EXPECT_THROW(first.hasMarkerForIdentifier("A"), platform::PreconditionFailure);
}

}  // namespace
}  // namespace nqv
