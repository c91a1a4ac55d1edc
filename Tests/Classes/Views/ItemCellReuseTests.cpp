// The item cells never show what an earlier binding answers late: the image and the resume point
// of item A, answering after the cell was bound to item B, leave B's fill alone.

#include <future>

#include <gtest/gtest.h>

#include "Classes/Cache/WEVPlaybackMarkerCache.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"
#include "Tests/Classes/Views/ItemCellTestSupport.hpp"

namespace nqv::session_testing {
namespace {

using namespace platform::ui;
using nqv::testing::movie;
using nqv::testing::titleOf;

// Queries the marker cache on the cache's own queue and blocks on the promise until that queue has
// run the block. Capturing by reference is sound because get() waits for set_value.
bool cachedMarker(const QXSessionPtr& session, const std::string& cutId) {
    auto cache = session->playbackMarkerCache();
    std::promise<bool> answer;
    cache->cacheQueue()->async([&] { answer.set_value(cache->markerForIdentifier(cutId) != nullptr); });
    return answer.get_future().get();
}

// A typed fixture that runs each cell type with a signed-in session environment and the hosting
// helpers.
template <typename Cell>
class ItemCellReuseTest : public SessionTest, public nqv::testing::ItemCellHost<Cell> {};

using Cells = ::testing::Types<WEVAggregateCell, WEVAggregateCollectionViewCell>;
TYPED_TEST_SUITE(ItemCellReuseTest, Cells);

TYPED_TEST(ItemCellReuseTest, ALateImageAndResumePointOfTheEarlierItemNeverReachTheCell) {
    auto context = ApplicationContext::make();
    auto session = this->signedInSession();
    context->setSession(session);
    context->setSignedIn(true);
    // A's marker is at 990 of 1000 and B's at 500 of 1000. A late A answer would therefore show as
    // 0.99 instead of B's 0.5.
    this->replyWith("GET", "/qx/NQV/marker/get/OA", R"({"cutId":"OA","position":990,"runtime":1000})");
    this->replyWith("GET", "/qx/NQV/marker/get/OB", R"({"cutId":"OB","position":500,"runtime":1000})");
    // A's marker route is held so its answer can be released after the cell is rebound to B.
    this->server->stallRoute("GET", "/qx/NQV/marker/get/OA");
    auto cell = this->hosted();
    this->host->layoutIfNeeded();

    cell->setDataModel(movie("Alpha", "OA"), context, nullptr);
    // At this point A's marker request is stalled and A's image fetch is pending. Both will answer
    // only after B is bound.
    ASSERT_TRUE(nqv::testing::runUntil([&] { return this->server->stalledRequestCount() == 1; }));
    ASSERT_EQ(this->loader->fetchingURLs(), (std::vector<std::string>{"https://images.example.com/OA.jpg"}));

    cell->setDataModel(movie("Bravo", "OB"), context, nullptr);
    // The progress view turns on once B's unstalled marker has arrived.
    ASSERT_TRUE(nqv::testing::runUntil([&] { return cell->progressView()->shouldBeShown(); }));

    // A's image and A's marker now answer late, after the cell already shows B.
    this->loader->complete("https://images.example.com/OA.jpg", Image::fromPixels(2, 2, std::vector<std::uint8_t>(16, 255)));
    this->server->releaseStalledRequests();
    // The released answer has reached the client once the session's marker cache holds it.
    ASSERT_TRUE(nqv::testing::runUntil([&] { return cachedMarker(session, "OA"); }));
    // Drains the main run loop so that any main-queue work caused by the late answers runs before
    // the checks.
    platform::RunLoop::main().runUntilIdle();

    EXPECT_EQ(titleOf(*cell), "Bravo");
    EXPECT_EQ(cell->ratingsLabel()->text(), "TV-Bravo");
    EXPECT_EQ(cell->contentImageView()->url(), "https://images.example.com/OB.jpg");
    EXPECT_EQ(cell->contentImageView()->image(), nullptr) << "the earlier item's image";
    EXPECT_DOUBLE_EQ(cell->progressView()->progress(), 0.5) << "the earlier item's resume point";
}

}  // namespace
}  // namespace nqv::session_testing
