/*
 * Fills the parental-controls form. The constructor copies the movie and TV option lists from the
 * configuration and registers the four rating properties under the keys that fields() uses. Each
 * rating row offers positions 0 to n-1 of its list as values. It shows each position through a
 * transformer holding its own copy of the list, so the row stores a position while the viewer sees
 * that option's description.
 */
#include "Classes/ViewControllers/ParentalControlsForm.hpp"

#include "Classes/Configuration/QXParentalControl.hpp"
#include "Platform/Foundation/StringTable.hpp"

namespace nqv {

namespace ui = platform::ui;
using platform::localizedString;

ParentalControlsForm::ParentalControlsForm()
    : movieOptions_(AppConfiguration::ratingsTheatrical()) {
    tvOptions_ = AppConfiguration::ratingsTV();
    // The registered names must match the field keys in fields(), so that each row is tied to its
    // property.
    registerProperty("mainAccountTheatricalRating", mainAccountTheatricalRating);
    registerProperty("mainAccountTVRating", mainAccountTVRating);
    registerProperty("subAccountTheatricalRating", subAccountTheatricalRating);
    registerProperty("subAccountTVRating", subAccountTVRating);
}

std::vector<ui::FormValue> ParentalControlsForm::getIndexes(const ParentalControlList& list) {
    std::vector<ui::FormValue> indexes;
    // A list of three options gives 0, 1, 2 as long integers, the same type as the rating
    // properties.
    for (std::size_t index = 0; index < list.size(); ++index) indexes.emplace_back(static_cast<long>(index));
    return indexes;
}

std::function<std::string(const ui::FormValue&)> ParentalControlsForm::transformerBlock(const ParentalControlList& list) {
    // Captures a copy of the list, so the transformer does not refer back to the form.
    return [list](const ui::FormValue& value) -> std::string {
        // A non-integer value, a negative or too large position, or a null entry shows as empty
        // text. For example, position 5 in a three-item list gives an empty string.
        if (!value.is_number_integer()) return {};
        const auto index = value.get<long>();
        if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)]) return {};
        return list[static_cast<std::size_t>(index)]->_description();
    };
}

std::vector<ui::FormField> ParentalControlsForm::fields() {
    auto option = [](const char* key, std::optional<std::string> header, const char* title, const ParentalControlList& list) {
        return ui::FormField{.key = key,
                             .title = localizedString(title),
                             .type = ui::FormFieldType::Option,
                             .header = std::move(header),
                             .options = getIndexes(list),
                             .valueTransformer = transformerBlock(list)};
    };
    // The Movies rows pass nullopt as their header, while the PIN row gets an empty header string.
    // Its action string is the one the controller's handleAction matches.
    return {
        option("subAccountTVRating", localizedString("For All Sub-Accounts"), "TV", tvOptions_),
        option("subAccountTheatricalRating", std::nullopt, "Movies", movieOptions_),
        option("mainAccountTVRating", localizedString("For Your Primary Account"), "TV", tvOptions_),
        option("mainAccountTheatricalRating", std::nullopt, "Movies", movieOptions_),
        ui::FormField{.key = "changePin",
                      .title = localizedString("Change PIN"),
                      .type = ui::FormFieldType::Label,
                      .header = std::string(),
                      .action = "changePinAction"},
    };
}

}  // namespace nqv
