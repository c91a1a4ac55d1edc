/*
 * Builds a map of affiliate models keyed by provider code from provider records, and serves it
 * either as a list sorted by name or by exact code lookup. setQXAffiliates is the only writer of
 * affiliatesMap_; the other methods only read it.
 */
#include "Classes/DataModels/AffiliateListDataModel.hpp"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "Classes/QXResponses/QXAffiliateResponses.hpp"

namespace nqv {
namespace {

// Case-insensitive ordering of display names (absent names sort first).
bool nameLess(const std::optional<std::string>& left, const std::optional<std::string>& right) {
    // With a name missing this is true only for (absent, present), so two absent names compare
    // equal and keep their incoming order under the stable sort.
    if (!left || !right) return !left && right;
    // ICU default case folding makes "alpha" sort before "Beta", where a plain byte compare would
    // put "Beta" first.
    return icu::UnicodeString::fromUTF8(*left).caseCompare(icu::UnicodeString::fromUTF8(*right), U_FOLD_CASE_DEFAULT) < 0;
}

}  // namespace

void AffiliateListDataModel::setQXAffiliates(const std::vector<std::shared_ptr<QXAffiliate>>& records) {
    for (const auto& record : records) {
        if (!record) continue;
        auto model = AffiliateDataModel::initWithQXAffiliate(*record);
        // A provider without a code cannot be found again; it would only shadow nothing.
        if (!model->code()) continue;
        affiliatesMap_[*model->code()] = std::move(model);
    }
}

std::vector<AffiliateDataModelPtr> AffiliateListDataModel::affiliates() const {
    std::vector<AffiliateDataModelPtr> list;
    list.reserve(affiliatesMap_.size());
    // The map yields code order, so providers with names that compare equal come out in ascending
    // code order after the stable sort.
    for (const auto& [code, model] : affiliatesMap_) list.push_back(model);
    std::stable_sort(list.begin(), list.end(),
                     [](const AffiliateDataModelPtr& left, const AffiliateDataModelPtr& right) {
                         return nameLess(left->name(), right->name());
                     });
    return list;
}

AffiliateDataModelPtr AffiliateListDataModel::affiliateForCode(const std::string& code) const {
    auto found = affiliatesMap_.find(code);
    return found == affiliatesMap_.end() ? nullptr : found->second;
}

}  // namespace nqv
