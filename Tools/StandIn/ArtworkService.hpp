#pragma once
// Artwork for the catalogue's images. The documents name the image host of the service
// (`kImageHost`); a stand-in told to serve artwork names itself there instead (`/images/...`) and
// answers each image with a picture drawn from its file name: the same name always gives the same
// picture, and different names differ in colour, so that lists and heroes show distinct art.

#include <optional>
#include <string>
#include <string_view>

namespace nqv::standin {

class ArtworkService {
public:
    // Where the documents' images live on the service.
    static constexpr const char* kImageHost = "https://images.nqv.example/";
    // The stand-in's own path for them.
    static constexpr const char* kImagePath = "/images/";
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;

    // The PNG of an image path ("/images/art/MZ01.jpg"), or none when the path is not one of an
    // image (wrong prefix, no .jpg or .png name, characters outside letters, digits and "._-/").
    // Drawn once per name and kept; any thread.
    static std::optional<std::string> pictureForPath(std::string_view path);
};

}  // namespace nqv::standin
