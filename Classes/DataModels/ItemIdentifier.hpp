#pragma once
// The identity of everything the viewer can open: a data type (what kind of thing it is), a
// content key, the URL of its page where it has one, its images and its view-type parameters (how
// a screen presents it). Shared as std::shared_ptr and subclassed (menu entries, the device, list
// models). A plain mutable object: its builder sets the fields, then hands it on; not thread-safe
// while being changed. The content models hold their identifiers as std::shared_ptr<const
// ItemIdentifier> and never change them, so those may be read from any thread.
//
// Equality and hash cover the identity only: data type, content key, view type and URL (images
// and the view type's query play no part). The archive holds the five stored fields; subclass
// fields are not archived.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Platform/Foundation/URL.hpp"

namespace nqv {

class ItemIdentifier {
public:
    // Every field absent.
    ItemIdentifier() = default;
    virtual ~ItemIdentifier() = default;

    // A new plain identifier with a data type and a content key.
    static std::shared_ptr<ItemIdentifier> itemIdentifierWithDataType(std::optional<std::string> dataType,
                                                                      std::optional<std::string> identifier);
    // A new plain identifier with the identity of `other`: data type, content key, images and URL
    // shared, and view parameters parsed afresh from the bare view type (every query parameter of
    // `other` takes its default).
    static std::shared_ptr<ItemIdentifier> initWithItemIdentifier(const ItemIdentifier& other);
    // A new plain identifier made with initWithItemIdentifier from this one, whatever its class.
    std::shared_ptr<ItemIdentifier> mutableCopy() const;

    // The archive of the five stored fields under "dataType", "identifier", "url", "images" and
    // "viewParameters"; unarchive reads them back into a plain identifier (the view parameters as
    // archived, not re-parsed; a missing key leaves its field absent).
    nlohmann::json archive() const;
    static std::shared_ptr<ItemIdentifier> unarchive(const nlohmann::json& archive);

    // Same data type, content key, view type and URL (each absent on both sides, or equal).
    bool isEqualToItemIdentifier(const ItemIdentifier& other) const;
    // The identity equality; subclasses that add to it (menu entries) override both.
    virtual bool isEqual(const ItemIdentifier& other) const { return isEqualToItemIdentifier(other); }
    // Exclusive or of the hashes of data type, content key and URL (absent: 0).
    virtual std::size_t hash() const;
    // "<Class: 0x...> {\n  dataType: ...\n  viewType: ...\n  identifier: ...\n}\n"
    std::string description() const;

    const std::optional<std::string>& dataType() const { return dataType_; }
    // Stores the data type and nothing else.
    void setDataType(std::optional<std::string> dataType) { dataType_ = std::move(dataType); }
    const std::optional<std::string>& identifier() const { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
    const std::optional<platform::URL>& url() const { return url_; }
    // Stores the URL and nothing else.
    void setUrl(std::optional<platform::URL> url) { url_ = std::move(url); }

    // Shared by reference, never copied.
    const std::shared_ptr<const ImageList>& images() const { return images_; }
    void setImages(std::shared_ptr<const ImageList> images) { images_ = std::move(images); }

    const std::shared_ptr<ViewTypeParameters>& viewParameters() const { return viewParameters_; }
    // Replaces the parameters object as given, without parsing.
    void setViewParameters(std::shared_ptr<ViewTypeParameters> parameters) { viewParameters_ = std::move(parameters); }
    // The view type of the parameters; absent without parameters.
    std::optional<std::string> viewType() const;
    // Replaces the parameters with those parsed from a view-type URI (an absent URI gives the defaults).
    void setViewType(const std::optional<std::string>& viewTypeURI);

    // "%@:%@" of data type and content key; either alone when the other is absent; absent when both are.
    std::optional<std::string> assetURN() const;

    bool isEpisode() const;
    bool isSeries() const;
    bool isExtra() const;
    bool isSeason() const;
    bool isMovie() const;
    // Movies, documentaries, episodes, plain assets and extras.
    bool isPlayable() const;
    bool isCollection() const;
    bool isWatchlist() const;

protected:
    // Takes on the identity of another item, as initWithItemIdentifier describes; for subclasses
    // that are made from another item (the list models).
    void takeIdentityOf(const ItemIdentifier& other);

private:
    bool hasDataType(const char* value) const { return dataType_ && *dataType_ == value; }

    std::optional<std::string> dataType_;
    std::optional<std::string> identifier_;
    std::shared_ptr<const ImageList> images_;
    std::shared_ptr<ViewTypeParameters> viewParameters_;
    std::optional<platform::URL> url_;
};

using ItemIdentifierPtr = std::shared_ptr<ItemIdentifier>;

}  // namespace nqv
