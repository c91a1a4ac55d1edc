#pragma once
// The parental-controls form: four rating limits (television and movies for the primary account,
// and the same two as the default of every sub-account), each kept as a position in the option
// list of its kind, and a "Change PIN" row. The option lists are copied from the region's
// configuration when the form is made, movies first. Main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/Form/Form.hpp"

namespace nqv {

class ParentalControlsForm : public platform::ui::Form {
public:
    ParentalControlsForm();

    platform::Property<long> mainAccountTheatricalRating{0};
    platform::Property<long> mainAccountTVRating{0};
    platform::Property<long> subAccountTheatricalRating{0};
    platform::Property<long> subAccountTVRating{0};

    const ParentalControlList& tvOptions() const { return tvOptions_; }
    const ParentalControlList& movieOptions() const { return movieOptions_; }

    // Sub-accounts first (TV, Movies), then the primary account, then "Change PIN" in a section
    // of its own.
    std::vector<platform::ui::FormField> fields() override;

    // The positions of a list's options: 0, 1, 2, ...
    static std::vector<platform::ui::FormValue> getIndexes(const ParentalControlList& list);
    // Shows a position as the text of the option there (empty for a position outside the list).
    static std::function<std::string(const platform::ui::FormValue&)> transformerBlock(const ParentalControlList& list);

private:
    ParentalControlList tvOptions_;
    ParentalControlList movieOptions_;
};

}  // namespace nqv
