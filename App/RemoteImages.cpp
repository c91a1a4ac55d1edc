#include "App/RemoteImages.hpp"

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Error.hpp"
#include "Platform/Net/HTTPResponse.hpp"
#include "Platform/Net/URLSession.hpp"
#include "Platform/UIKit/Image.hpp"

namespace nqv {

namespace ui = platform::ui;

platform::ui::URLImageLoader::Fetcher makeRemoteImageFetcher() {
    // No cookies and no reply cache: the image loader keeps the decoded pictures itself, and
    // images would push the catalogue's documents out of the shared cache.
    auto session = platform::net::URLSession::sessionWithConfiguration(platform::net::URLSessionConfiguration{});
    return [session](const std::string& url, ui::URLImageLoader::Done done) -> std::function<void()> {
        platform::net::URLRequest request;
        request.url = url;
        // Set and read on the main queue only. A cancelled fetch answers nothing: the loader may
        // already have started a new fetch of the same URL, which an old failure must not end.
        auto cancelled = std::make_shared<bool>(false);
        auto task = session->dataTaskWithRequest(
            std::move(request), platform::DispatchQueue::global(platform::QueuePriority::Default),
            [cancelled, done = std::move(done)](platform::net::HTTPResponsePtr response, std::optional<std::string> data,
                                          platform::ErrorPtr error) mutable {
                std::shared_ptr<const ui::Image> image;
                if (!error && response && response->statusCode() / 100 == 2 && data) {
                    image = ui::Image::fromData(*data);
                }
                if (!image && !error) {
                    error = platform::makeError(ui::kImageLoaderErrorDomain, ui::kImageLoaderErrorUnreadable,
                                                {{platform::kLocalizedDescriptionKey, "The image could not be read"}});
                }
                platform::DispatchQueue::main()->async(
                    [cancelled, done = std::move(done), image = std::move(image), error = std::move(error)] {
                        if (!*cancelled) done(image, error);
                    });
            });
        task->resume();
        return [task, cancelled] {
            *cancelled = true;
            task->cancel();
        };
    };
}

}  // namespace nqv
