#pragma once
// The providers of the chosen country and the viewer's choice, which the provider step watches.
// A viewer who has signed in before gets the remembered provider chosen as soon as the list has
// loaded. Main queue only.

#include <memory>
#include <vector>

#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;
class QXCountry;

class AffiliateSelectionViewModel : public std::enable_shared_from_this<AffiliateSelectionViewModel> {
public:
    const std::shared_ptr<QXCountry>& selectedCountry() const { return selectedCountry_; }
    void setSelectedCountry(std::shared_ptr<QXCountry> country) { selectedCountry_ = std::move(country); }
    const std::vector<AffiliateDataModelPtr>& affiliates() const { return affiliates_; }
    platform::Property<AffiliateDataModelPtr>& selectedAffiliate() { return selectedAffiliate_; }
    platform::Property<bool>& showBusy() { return showBusy_; }

    // The providers whose country code is the selected country's, in the list's order.
    Promise<None> loadAffiliates(const std::shared_ptr<ApplicationContext>& context);
    // Chooses the provider of the last sign-in when the viewer has signed in before.
    void autoSelectAffiliateIfPossible();

private:
    std::shared_ptr<QXCountry> selectedCountry_;
    std::vector<AffiliateDataModelPtr> affiliates_;
    platform::Property<AffiliateDataModelPtr> selectedAffiliate_{nullptr};
    platform::Property<bool> showBusy_{false};
};

}  // namespace nqv
