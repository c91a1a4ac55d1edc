// The application's image fetcher against a stand-in that draws artwork: a picture decodes and
// arrives on the main queue; a missing image, a reply that is no image and a cancelled fetch do not.

#include "App/RemoteImages.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Error.hpp"
#include "Platform/Net/URLSessionDataTask.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Tools/StandIn/ArtworkService.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv {
namespace {

// Holds the outcome of one fetch: the image or the error the callback gave, and whether the
// callback ran on the main thread.
struct FetchedImage {
    std::shared_ptr<const platform::ui::Image> image;
    platform::ErrorPtr error;
    bool onMain = false;
};

class RemoteImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::StandInServer::Options options;
        options.servesArtwork = true;
        server = std::make_unique<standin::StandInServer>(options);
        ASSERT_TRUE(server->start());
    }

    // Starts a fetch and spins the main run loop until the callback has stored a result, waiting
    // at most 20. The callback writes into a local by reference, so the loop has to run here
    // before the local goes out of scope. If no answer came, a failure is recorded and an empty
    // result is returned.
    FetchedImage fetch(const std::string& path) {
        std::optional<FetchedImage> result;
        fetcher(server->urlFor(path), [&result](std::shared_ptr<const platform::ui::Image> image, platform::ErrorPtr error) {
            result = FetchedImage{std::move(image), std::move(error), platform::isMainThread()};
        });
        platform::RunLoop::main().runUntil([&] { return result.has_value(); }, 20);
        EXPECT_TRUE(result.has_value()) << path;
        return result.value_or(FetchedImage{});
    }

    std::unique_ptr<standin::StandInServer> server;
    // One fetcher per fixture; calling it starts a fetch and returns a callable that cancels it.
    platform::ui::URLImageLoader::Fetcher fetcher = makeRemoteImageFetcher();
};

TEST_F(RemoteImagesTest, APictureArrivesDecodedOnTheMainQueue) {
    auto fetched = fetch("/images/art/MZ01.jpg");
    ASSERT_NE(fetched.image, nullptr) << (fetched.error ? fetched.error->localizedDescription() : "");
    EXPECT_EQ(fetched.image->pixelWidth(), standin::ArtworkService::kWidth);
    EXPECT_EQ(fetched.image->pixelHeight(), standin::ArtworkService::kHeight);
    EXPECT_TRUE(fetched.onMain);
}

TEST_F(RemoteImagesTest, WhatIsNoPictureFailsAndACancelledFetchNeverAnswers) {
    // A GIF path and a catalogue path both answer with something that is not a picture the fetcher
    // accepts; each must fail with an error, still on the main thread.
    for (const char* path : {"/images/art/MZ01.gif", "/qx/NQV/catalog/landing/W"}) {
        auto fetched = fetch(path);
        EXPECT_EQ(fetched.image, nullptr) << path;
        EXPECT_NE(fetched.error, nullptr) << path;
        EXPECT_TRUE(fetched.onMain);
    }

    bool answered = false;
    // Stalling the route keeps the request held at the server, which leaves time to cancel while
    // it is in flight.
    server->stallRoute("GET", "/images/art/MZ03.jpg");
    auto cancel = fetcher(server->urlFor("/images/art/MZ03.jpg"),
                          [&answered](std::shared_ptr<const platform::ui::Image>, platform::ErrorPtr) { answered = true; });
    // Cancel only once the server holds the request, so the cancellation hits a live task and not
    // one that never started.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return server->stalledRequestCount() == 1; }, 20));
    cancel();
    // Releasing after the cancel lets the server reply, so the check below proves a reply to a
    // cancelled fetch is dropped.
    server->releaseStalledRequests();
    // Waiting for in-flight tasks to reach zero and then for the run loop to go idle gives any
    // late callback its chance to run before answered is checked.
    platform::RunLoop::main().runUntil([] { return platform::net::URLSessionDataTask::tasksInFlight() == 0; }, 20);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace nqv
