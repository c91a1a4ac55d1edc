/*
 * Parses a view-type URI into ViewTypeParameters. Known query keys are read into fields, and the
 * first path component becomes the view type. Keys that are missing, or text that does not parse
 * as a URL, leave the constructor defaults in place.
 */
#include "Classes/DataModels/ViewTypeParameters.hpp"

#include "Categories/NSURL+Additions.hpp"
#include "Platform/Foundation/TextValues.hpp"
#include "Platform/Foundation/URL.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(ViewTypeParameters)

std::shared_ptr<ViewTypeParameters> ViewTypeParameters::initWithURIString(const std::optional<std::string>& uriString) {
    auto parameters = std::make_shared<ViewTypeParameters>();
    if (!uriString) return parameters;
    auto uri = platform::URL::fromString(*uriString);
    if (!uri) return parameters;

    auto query = queryStringParameters(*uri);
    // Gives a pointer into the query map, or null when the key is missing; the pointer is valid
    // only while query lives.
    auto value = [&](const char* key) -> const std::string* {
        auto found = query.find(key);
        return found == query.end() ? nullptr : &found->second;
    };
    if (auto playable = value("playable")) parameters->playable_ = platform::textBoolValue(*playable);
    if (auto cell = value("cell")) parameters->cell_ = *cell;
    if (auto columns = value("columns")) {
        // A negative count is no count at all.
        auto count = platform::textIntegerValue(*columns);
        // For example "3" gives 3, while "0" or "-2" give 0.
        parameters->columns_ = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    }
    if (auto showTitle = value("showTitle")) parameters->showTitle_ = platform::textBoolValue(*showTitle);
    if (auto showIndex = value("showIndex")) parameters->showIndex_ = platform::textBoolValue(*showIndex);
    if (auto grow = value("grow")) parameters->grow_ = platform::textBoolValue(*grow);
    // Only the exact text "vertical" gives 0; any other value, "Vertical" included, gives 1, the
    // same as the default.
    if (auto direction = value("direction")) parameters->scrollDirection_ = *direction == "vertical" ? 0 : 1;

    auto components = uri->pathComponents();
    // Only the first path component is kept; with none, viewType stays absent.
    if (!components.empty()) parameters->viewType_ = components.front();
    return parameters;
}

}  // namespace nqv
