/*
 * Builds provider models from QXAffiliate records and decides whether a provider is the network's
 * own.
 */
#include "Classes/DataModels/AffiliateDataModel.hpp"

#include "Categories/NSString+Additions.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"

namespace nqv {

std::shared_ptr<AffiliateDataModel> AffiliateDataModel::initWithQXAffiliate(const QXAffiliate& record) {
    auto model = std::make_shared<AffiliateDataModel>();
    model->code_ = record.code;
    model->name_ = record.name;
    model->country_ = record.country.get();
    model->url_ = record.affiliateURL;
    model->scaleLoginPage_ = record.scaleLoginPage;
    return model;
}

// A substring test, so any code containing "NQV", e.g. "XNQV1", counts; an absent code gives
// false.
bool AffiliateDataModel::isVIP() const {
    return code_ && contains(*code_, kAffiliateCode_NQV);
}

}  // namespace nqv
