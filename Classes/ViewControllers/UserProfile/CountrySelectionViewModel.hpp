#pragma once
// The country list of the sign-in flow and the viewer's choice, which the country step watches.
// A list of exactly one country chooses it by itself. Main queue only.

#include <memory>
#include <vector>

#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;
class QXCountry;

class CountrySelectionViewModel : public std::enable_shared_from_this<CountrySelectionViewModel> {
public:
    const std::vector<std::shared_ptr<QXCountry>>& countries() const { return countries_; }
    platform::Property<std::shared_ptr<QXCountry>>& selectedCountry() { return selectedCountry_; }
    platform::Property<bool>& showBusy() { return showBusy_; }

    // Fulfilled when the list is in place; a failed load changes nothing.
    Promise<None> loadCountries(const std::shared_ptr<ApplicationContext>& context);

private:
    std::vector<std::shared_ptr<QXCountry>> countries_;
    platform::Property<std::shared_ptr<QXCountry>> selectedCountry_{nullptr};
    platform::Property<bool> showBusy_{false};
};

}  // namespace nqv
