/*
 * Makes credit models and maps a credit role to its section title.
 */
#include "Classes/DataModels/CreditDataModel.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(CreditDataModel)

std::shared_ptr<const CreditDataModel> CreditDataModel::creditWithName(std::optional<std::string> name,
                                                                       std::optional<std::string> credit) {
    auto model = ModelAccess::make<CreditDataModel>();
    model->name_ = std::move(name);
    model->credit_ = std::move(credit);
    return model;
}

std::string CreditDataModel::displayTitleForCreditType(const std::string& creditType) {
    if (creditType == "Cast") return "Cast & Crew";
    // "Writer" gives "Writers" and "Guest Star" gives "Guest Stars"; only an exact "Cast" is
    // special.
    return creditType + "s";
}

}  // namespace nqv
