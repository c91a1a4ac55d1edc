/*
 * Implements the item identifier: factories that build plain identifiers, a JSON archive of its
 * five stored fields written and read with the model mechanism's codecs, identity equality and
 * hash, a readable description, and the data-type predicates. Copies go through takeIdentityOf,
 * which shares the images and re-parses the bare view type, whereas unarchive restores the view
 * parameters exactly as archived. The predicates compare the data type against fixed strings, and
 * several strings can map to one kind.
 */
#include "Classes/DataModels/ItemIdentifier.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <typeinfo>

#include <fmt/format.h>

namespace nqv {

namespace {

// Both absent, or both present and equal.
template <typename T>
bool sameOptional(const std::optional<T>& left, const std::optional<T>& right) {
    // Example: absent and absent gives true, and absent and present gives false; the values are
    // compared only when both are present.
    if (!left || !right) return !left && !right;
    return *left == *right;
}

// Demangles the dynamic type's name so that subclasses show their own class. It falls back to the
// raw mangled name when demangling fails, and strips the namespace prefix, so nqv::ItemIdentifier
// reads as ItemIdentifier.
std::string classNameOf(const ItemIdentifier& item) {
    const char* mangled = typeid(item).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangled buffer is malloc-allocated and owned here; after a failed demangle it is null,
    // and freeing null does nothing.
    std::free(demangled);
    if (name.starts_with("nqv::")) name.erase(0, 5);
    return name;
}

template <typename Member>
void archiveField(nlohmann::json& archive, const char* key, const Member& value) {
    auto archived = model_detail::Codec<Member>::archive(value);
    // A null archive means an absent value, so its key is left out instead of being written as
    // null.
    if (!archived.is_null()) archive[key] = std::move(archived);
}

template <typename Member>
void unarchiveField(const nlohmann::json& archive, const char* key, Member& value) {
    auto found = archive.find(key);
    if (found == archive.end()) return;
    // Reading into a fresh value leaves the field unchanged when the stored value has the wrong
    // shape.
    Member read{};
    if (model_detail::Codec<Member>::unarchive(*found, read)) value = std::move(read);
}

}  // namespace

std::shared_ptr<ItemIdentifier> ItemIdentifier::itemIdentifierWithDataType(std::optional<std::string> dataType,
                                                                           std::optional<std::string> identifier) {
    auto item = std::make_shared<ItemIdentifier>();
    item->setDataType(std::move(dataType));
    item->setIdentifier(std::move(identifier));
    return item;
}

std::shared_ptr<ItemIdentifier> ItemIdentifier::initWithItemIdentifier(const ItemIdentifier& other) {
    auto item = std::make_shared<ItemIdentifier>();
    item->takeIdentityOf(other);
    return item;
}

void ItemIdentifier::takeIdentityOf(const ItemIdentifier& other) {
    dataType_ = other.dataType_;
    identifier_ = other.identifier_;
    images_ = other.images_;
    url_ = other.url_;
    setViewType(other.viewType());
}

std::shared_ptr<ItemIdentifier> ItemIdentifier::mutableCopy() const { return initWithItemIdentifier(*this); }

nlohmann::json ItemIdentifier::archive() const {
    auto archive = nlohmann::json::object();
    archiveField(archive, "dataType", dataType_);
    archiveField(archive, "identifier", identifier_);
    archiveField(archive, "url", url_);
    archiveField(archive, "images", images_);
    archiveField(archive, "viewParameters", viewParameters_);
    return archive;
}

std::shared_ptr<ItemIdentifier> ItemIdentifier::unarchive(const nlohmann::json& archive) {
    auto item = std::make_shared<ItemIdentifier>();
    // A non-object archive yields an identifier with every field absent, never null.
    if (!archive.is_object()) return item;
    unarchiveField(archive, "dataType", item->dataType_);
    unarchiveField(archive, "identifier", item->identifier_);
    unarchiveField(archive, "url", item->url_);
    unarchiveField(archive, "images", item->images_);
    unarchiveField(archive, "viewParameters", item->viewParameters_);
    return item;
}

bool ItemIdentifier::isEqualToItemIdentifier(const ItemIdentifier& other) const {
    if (this == &other) return true;
    return sameOptional(dataType_, other.dataType_) && sameOptional(identifier_, other.identifier_) &&
           sameOptional(viewType(), other.viewType()) && sameOptional(url_, other.url_);
}

std::size_t ItemIdentifier::hash() const {
    std::size_t result = 0;
    // View type and images are left out of the hash; equality also checks the view type, so equal
    // identifiers still hash alike.
    if (dataType_) result ^= std::hash<std::string>{}(*dataType_);
    if (identifier_) result ^= std::hash<std::string>{}(*identifier_);
    if (url_) result ^= url_->hash();
    return result;
}

std::string ItemIdentifier::description() const {
    return fmt::format("<{}: {}> {{\n  dataType: {}\n  viewType: {}\n  identifier: {}\n}}\n", classNameOf(*this),
                       static_cast<const void*>(this), dataType_.value_or("(null)"), viewType().value_or("(null)"),
                       identifier_.value_or("(null)"));
}

std::optional<std::string> ItemIdentifier::viewType() const {
    if (!viewParameters_) return std::nullopt;
    return viewParameters_->viewType();
}

void ItemIdentifier::setViewType(const std::optional<std::string>& viewTypeURI) {
    // Replaces the whole parameters object, so any query parameters set earlier are dropped, and
    // an absent URI still yields a parameters object.
    viewParameters_ = ViewTypeParameters::initWithURIString(viewTypeURI);
}

std::optional<std::string> ItemIdentifier::assetURN() const {
    // Example: data type movie and key 123 give movie:123, and the key alone gives 123.
    if (dataType_ && identifier_) return *dataType_ + ":" + *identifier_;
    if (identifier_) return identifier_;
    return dataType_;
}

bool ItemIdentifier::isEpisode() const { return hasDataType("episode"); }
// Both series and category count as series; in the same way, season and bundle count as seasons,
// and movie and documentary count as movies.
bool ItemIdentifier::isSeries() const { return hasDataType("series") || hasDataType("category"); }
bool ItemIdentifier::isExtra() const { return hasDataType("extra"); }
bool ItemIdentifier::isSeason() const { return hasDataType("season") || hasDataType("bundle"); }
bool ItemIdentifier::isMovie() const { return hasDataType("movie") || hasDataType("documentary"); }
bool ItemIdentifier::isPlayable() const { return isMovie() || isEpisode() || hasDataType("asset") || isExtra(); }
bool ItemIdentifier::isCollection() const { return hasDataType("package"); }
bool ItemIdentifier::isWatchlist() const { return hasDataType("watchlist"); }

}  // namespace nqv
