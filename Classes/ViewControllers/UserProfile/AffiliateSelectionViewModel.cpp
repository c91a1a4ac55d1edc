/*
 * Loads the provider list from the context and keeps only the selected country's providers. It can
 * also preselect the provider remembered from an earlier sign-in. showBusy and selectedAffiliate
 * are properties that the screen observes.
 */
#include "Classes/ViewControllers/UserProfile/AffiliateSelectionViewModel.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/AffiliateListDataModel.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/Session/UserDataModel+DataAccess.hpp"
#include "Classes/ViewControllers/UserProfile/LoginWebViewModel.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace nqv {

Promise<None> AffiliateSelectionViewModel::loadAffiliates(const std::shared_ptr<ApplicationContext>& context) {
    // Without a context, the promise is already fulfilled, and neither the list nor the busy flag
    // changes.
    if (!context) return Promise<None>::fulfilled(None{});
    showBusy_.set(true);
    std::weak_ptr<AffiliateSelectionViewModel> weak = weak_from_this();
    return context->loadAffiliates().then([weak](const std::vector<AffiliateDataModelPtr>& all) {
        auto self = weak.lock();
        if (!self) return None{};
        self->showBusy_.set(false);
        std::vector<AffiliateDataModelPtr> matching;
        // With no selected country, or one without a code, wanted is empty and the list ends up
        // empty.
        const auto& wanted = self->selectedCountry_ ? self->selectedCountry_->code : std::optional<std::string>();
        for (const auto& affiliate : all) {
            if (wanted && affiliate && affiliate->country() && affiliate->country()->code == wanted) matching.push_back(affiliate);
        }
        self->affiliates_ = std::move(matching);
        return None{};
    });
}

void AffiliateSelectionViewModel::autoSelectAffiliateIfPossible() {
    // Three things must hold or nothing is chosen: an earlier sign-in, a stored provider code, and
    // a provider list that knows that code.
    if (!AppConfiguration::hasLoggedInOnce()) return;
    auto code = platform::UserDefaults::standard().stringForKey(kUserDefaultsKeyAffiliateCode);
    if (!code) return;
    auto list = UserDataModel::getAffiliateList();
    if (!list) return;
    if (auto affiliate = list->affiliateForCode(*code)) selectedAffiliate_.set(affiliate);
}

}  // namespace nqv
