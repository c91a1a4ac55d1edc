/*
 * Tests setURL with three durations: the first applies to a URL that must be loaded, the second to
 * one already cached, the third to no URL. A ManualImageLoader lets each test choose when a load
 * completes or whether it is cached. Virtual time with runUntilIdle delivers late completions
 * deterministically, so the tests can show a stale load is dropped.
 */
#include "Classes/Views/RemoteImageView+Fade.hpp"

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

std::shared_ptr<const Image> pixel() { return Image::fromPixels(1, 1, {255, 0, 0, 255}); }

class RemoteImageViewFadeTests : public ::testing::Test {
protected:
    void SetUp() override { view->setLoader(loader); }
    platform::VirtualTimeScope time;
    std::shared_ptr<ManualImageLoader> loader = std::make_shared<ManualImageLoader>();
    std::shared_ptr<RemoteImageView> view = std::make_shared<RemoteImageView>(Rect(0, 0, 10, 10));
};

// Each case compares the request count before and after, so only an uncached URL adds a request.
// The crossfade becomes 0.3, 0.1 or 0.7 according to the case.
TEST_F(RemoteImageViewFadeTests, TheCrossFadeDependsOnTheCase) {
    loader->cacheImage("https://images.example.com/cached.jpg", pixel());
    struct Case {
        std::optional<std::string> url;
        double crossfade;
        bool loads;
    };
    for (const Case& c : {Case{"https://images.example.com/new.jpg", 0.3, true},
                          Case{"https://images.example.com/cached.jpg", 0.1, false}, Case{std::nullopt, 0.7, false}}) {
        std::size_t requestsBefore = loader->requestedURLs().size();
        setURL(*view, c.url, 0.3, 0.1, 0.7);
        EXPECT_DOUBLE_EQ(view->crossfadeDuration(), c.crossfade) << c.url.value_or("none");
        EXPECT_EQ(loader->requestedURLs().size() - requestsBefore, c.loads ? 1u : 0u) << c.url.value_or("none");
        EXPECT_EQ(view->url(), c.url);
    }
}

TEST_F(RemoteImageViewFadeTests, ACachedURLShowsAtOnce) {
    auto image = pixel();
    loader->cacheImage("https://images.example.com/cached.jpg", image);
    setURL(*view, "https://images.example.com/cached.jpg", 0.3, 0.1, 0.7);
    EXPECT_EQ(view->image(), image);
    EXPECT_TRUE(loader->requestedURLs().empty());
}

// Setting no URL cancels the pending slow load and clears the image; when that load completes
// later, it sets nothing.
TEST_F(RemoteImageViewFadeTests, NoURLCancelsARunningLoadAndClearsTheImage) {
    view->setImage(pixel());
    setURL(*view, "https://images.example.com/slow.jpg", 0.3, 0.1, 0.7);
    setURL(*view, std::nullopt, 0.3, 0.1, 0.7);
    EXPECT_EQ(loader->cancelledURLs(), (std::vector<std::string>{"https://images.example.com/slow.jpg"}));
    EXPECT_EQ(view->image(), nullptr);
    loader->complete("https://images.example.com/slow.jpg", pixel());
    time.runUntilIdle();
    EXPECT_EQ(view->image(), nullptr);
    EXPECT_FALSE(view->url().has_value());
}

// The slow load completes after the cached URL has taken its place, and the cached image must
// stay.
TEST_F(RemoteImageViewFadeTests, ALoadForAnEarlierURLNeverReplacesACachedImage) {
    auto cached = pixel();
    loader->cacheImage("https://images.example.com/cached.jpg", cached);
    setURL(*view, "https://images.example.com/slow.jpg", 0.3, 0.1, 0.7);
    setURL(*view, "https://images.example.com/cached.jpg", 0.3, 0.1, 0.7);
    loader->complete("https://images.example.com/slow.jpg", pixel());
    time.runUntilIdle();
    EXPECT_EQ(view->image(), cached);
}

}  // namespace
}  // namespace nqv
