// Remote image views over a loader completed by hand: the shared cache, cancelling a reused view's
// load, one fetch for many views, cross-fades and failures; and the default loader's file URLs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"

namespace platform::ui {
namespace {

// Builds an opaque white square, RGBA with every byte 255; the default size of 2 gives 2 × 2 × 4 =
// 16 bytes.
std::shared_ptr<const Image> pixel(int size = 2) {
    return Image::fromPixels(size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 255));
}

class RemoteImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ManualImageLoader finishes a fetch only when the test calls complete or fail, and it
        // records the URLs that were requested, are being fetched and were cancelled.
        loader = std::make_shared<ManualImageLoader>();
        view = std::make_shared<RemoteImageView>(Rect(0, 0, 100, 100));
        view->setLoader(loader);
    }

    VirtualTimeScope time;
    std::shared_ptr<ManualImageLoader> loader;
    std::shared_ptr<RemoteImageView> view;
};

TEST_F(RemoteImageViewTest, SettingAURLLoadsAndShowsTheImage) {
    view->setURL("https://images.example.com/a.jpg");
    EXPECT_TRUE(view->isLoading());
    EXPECT_EQ(loader->fetchingURLs(), (std::vector<std::string>{"https://images.example.com/a.jpg"}));
    auto image = pixel();
    loader->complete("https://images.example.com/a.jpg", image);
    EXPECT_EQ(view->image(), nullptr);  // results arrive on the main queue
    time.runUntilIdle();
    EXPECT_EQ(view->image(), image);
    EXPECT_FALSE(view->isLoading());
    // The image arrives through an animation keyed on the layer's contents, which is the
    // cross-fade.
    EXPECT_TRUE(AnimationCenter::shared().lastAnimation(view->layer().identifier(), "contents").has_value());
}

TEST_F(RemoteImageViewTest, ACachedURLShowsAtOnce) {
    auto image = pixel();
    // When the URL is already in the cache, setURL sets the image at once, passes cached = true to
    // the handler and starts no request.
    loader->cacheImage("https://images.example.com/b.jpg", image);
    bool fromCache = false;
    view->setImageHandler([&](RemoteImageView&, bool cached) { fromCache = cached; });
    view->setURL("https://images.example.com/b.jpg");
    EXPECT_EQ(view->image(), image);
    EXPECT_TRUE(fromCache);
    EXPECT_TRUE(loader->requestedURLs().empty());
}

TEST_F(RemoteImageViewTest, AReusedViewCancelsItsLoad) {
    view->setURL("https://images.example.com/first.jpg");
    // Clearing the URL cancels the fetch that is still running and leaves the view empty.
    view->setURL(std::nullopt);
    EXPECT_EQ(loader->cancelledURLs(), (std::vector<std::string>{"https://images.example.com/first.jpg"}));
    EXPECT_EQ(view->image(), nullptr);
    // A late result for the old URL never fills the view, but it still goes into the cache.
    loader->complete("https://images.example.com/first.jpg", pixel());
    time.runUntilIdle();
    EXPECT_EQ(view->image(), nullptr);
    EXPECT_NE(loader->cachedImage("https://images.example.com/first.jpg"), nullptr);
}

TEST_F(RemoteImageViewTest, ViewsWaitingForOneURLShareOneFetch) {
    auto other = std::make_shared<RemoteImageView>(Rect(0, 0, 10, 10));
    other->setLoader(loader);
    view->setURL("https://images.example.com/shared.jpg");
    // The second view joins the fetch the first view started, so only one request is made for the
    // URL.
    other->setURL("https://images.example.com/shared.jpg");
    EXPECT_EQ(loader->requestedURLs().size(), 1u);
    // One view leaving does not cancel the fetch the other waits for.
    view->cancelImageLoads();
    EXPECT_TRUE(loader->cancelledURLs().empty());
    auto image = pixel();
    loader->complete("https://images.example.com/shared.jpg", image);
    time.runUntilIdle();
    EXPECT_EQ(other->image(), image);
    // The view that cancelled gets nothing, while the view that kept waiting receives the shared
    // result.
    EXPECT_EQ(view->image(), nullptr);
}

TEST_F(RemoteImageViewTest, AFailedLoadKeepsThePlaceholderAndTheError) {
    auto placeholder = pixel(1);
    view->setPlaceholderImage(placeholder);
    view->setURL("https://images.example.com/missing.jpg");
    // The placeholder shows while loading and stays after a failure, and the failure's error is
    // kept with its code.
    EXPECT_EQ(view->image(), placeholder);
    loader->fail("https://images.example.com/missing.jpg", makeError("Test", 404));
    time.runUntilIdle();
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_NE(view->lastError(), nullptr);
    EXPECT_EQ(view->lastError()->code, 404);
}

TEST_F(RemoteImageViewTest, TheCacheForgetsTheLeastRecentlyUsed) {
    loader->setCacheLimit(2);
    loader->cacheImage("a", pixel());
    loader->cacheImage("b", pixel());
    loader->cachedImage("a");
    // With a limit of 2, reading a makes b the least recently used, so adding c evicts b and the
    // count stays at 2.
    loader->cacheImage("c", pixel());
    EXPECT_NE(loader->cachedImage("a"), nullptr);
    EXPECT_EQ(loader->cachedImage("b"), nullptr);
    EXPECT_EQ(loader->cacheCount(), 2u);
}

TEST(URLImageLoaderTest, WithoutAFetcherRemoteURLsFailAndFileURLsLoad) {
    VirtualTimeScope time;
    auto loader = std::make_shared<URLImageLoader>();
    ErrorPtr error;
    // With no fetcher, a load fails asynchronously with kImageLoaderErrorNoFetcher, and the result
    // is seen only after the run loop drains.
    loader->load("https://images.example.com/a.jpg", 1, [&](std::shared_ptr<const Image>, ErrorPtr failure) { error = failure; });
    time.runUntilIdle();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, kImageLoaderErrorNoFetcher);

    std::shared_ptr<const Image> loaded;
    bool cancelled = false;
    // The fetcher returns a cancel function. For the slow URL it never calls done and returns one
    // that sets the flag; any other URL completes at once and returns an empty function.
    loader->setFetcher([&](const std::string& url, URLImageLoader::Done done) -> std::function<void()> {
        if (url == "https://images.example.com/slow.jpg") return [&] { cancelled = true; };
        done(pixel(), nullptr);
        return {};
    });
    loader->load("https://images.example.com/b.jpg", 1, [&](std::shared_ptr<const Image> image, ErrorPtr) { loaded = image; });
    time.runUntilIdle();
    EXPECT_NE(loaded, nullptr);
    loader->load("https://images.example.com/slow.jpg", 7, {});
    // The slow load was registered under target 7, so cancelling that target calls the function
    // its fetcher returned.
    loader->cancelLoadsForTarget(7);
    EXPECT_TRUE(cancelled);
}

// Bytes from the network: a PNG decodes; no image, an empty reply and a header that claims
// a picture too large to allocate do not.
TEST(ImageFromDataTest, DecodesPicturesAndRefusesEverythingElse) {
    // A 1×1 grey PNG.
    const std::string png("\211PNG\015\012\032\012\000\000\000\015IHDR\000\000\000\001\000\000\000\001\010\000\000\000\000:~\233U\000\000\000\012"
                          "IDATx\234ch\000\000\000\202\000\201w\315r\266\000\000\000\000IEND\256B`\202",
                          67);
    auto image = Image::fromData(png, 2, "grey");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 1);
    // The scale and name passed in are stored with the image, while pixelWidth stays the encoded
    // width.
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->name(), "grey");

    std::string huge = png;
    huge.replace(16, 4, std::string("\0\x01\x86\xa0", 4));  // 100000 pixels wide
    // Each input must be refused: an empty reply, JSON text, the header that claims the oversized
    // width, and the PNG cut off after 30 bytes; the size printed on failure shows which input it
    // was.
    for (const std::string& bytes : {std::string(), std::string("{\"not\":\"an image\"}"), huge, png.substr(0, 30)}) {
        EXPECT_EQ(Image::fromData(bytes), nullptr) << bytes.size();
    }
}

}  // namespace
}  // namespace platform::ui
