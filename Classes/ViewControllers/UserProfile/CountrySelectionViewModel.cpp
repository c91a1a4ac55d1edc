/*
 * Loads the country list through the application context into countries_, raising showBusy_ while
 * the request runs. On success it lowers showBusy_ and, when QXCountryExtensions::countries()
 * holds exactly one entry, selects that entry. Without a context it fulfils at once and changes no
 * state.
 */
#include "Classes/ViewControllers/UserProfile/CountrySelectionViewModel.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/QXResponses/QXCountry+Extensions.hpp"

namespace nqv {

Promise<None> CountrySelectionViewModel::loadCountries(const std::shared_ptr<ApplicationContext>& context) {
    if (!context) return Promise<None>::fulfilled(None{});
    showBusy_.set(true);
    std::weak_ptr<CountrySelectionViewModel> weak = weak_from_this();
    return context->loadCountries().then([weak](const std::vector<std::shared_ptr<QXCountry>>& countries) {
        auto self = weak.lock();
        if (!self) return None{};
        self->showBusy_.set(false);
        self->countries_ = countries;
        auto registry = QXCountryExtensions::countries();
        if (registry.size() == 1) self->selectedCountry_.set(registry.front());
        return None{};
    });
}

}  // namespace nqv
