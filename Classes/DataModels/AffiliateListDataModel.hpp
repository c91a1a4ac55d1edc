#pragma once
// The provider list: one AffiliateDataModel per provider code, built once from a provider-service
// reply and then only read. Filled by its builder before it is shared; afterwards any thread may
// read it (the process-wide instance is installed whole through UserDataModel's DataAccess).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DataModels/AffiliateDataModel.hpp"

namespace nqv {

class QXAffiliate;

class AffiliateListDataModel {
public:
    AffiliateListDataModel() = default;

    // One provider per code, in order; a later record of the same code replaces an earlier one.
    // Records without a code are left out. Not cleared first.
    void setQXAffiliates(const std::vector<std::shared_ptr<QXAffiliate>>& records);

    // Every provider, sorted by name ignoring letter case; empty when there are none.
    std::vector<AffiliateDataModelPtr> affiliates() const;
    // The provider stored under exactly that code, or null.
    AffiliateDataModelPtr affiliateForCode(const std::string& code) const;

    const std::map<std::string, AffiliateDataModelPtr>& affiliatesMap() const { return affiliatesMap_; }

private:
    std::map<std::string, AffiliateDataModelPtr> affiliatesMap_;
};

using AffiliateListDataModelPtr = std::shared_ptr<const AffiliateListDataModel>;

}  // namespace nqv
