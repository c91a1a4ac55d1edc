#pragma once
// One credit in a column of the tablet details page: the role in the left half, the person's
// name from 8 points right of it. Main thread only.

#include <memory>
#include <string>

#include "Classes/DataModels/CreditDataModel.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

class NQVLabel;

class WEVCreditView : public platform::ui::View {
public:
    WEVCreditView();
    std::string className() const override { return "WEVCreditView"; }

    const std::shared_ptr<const CreditDataModel>& credit() const { return credit_; }
    void setCredit(std::shared_ptr<const CreditDataModel> credit);
    const std::shared_ptr<NQVLabel>& creditLabel() const { return creditLabel_; }
    const std::shared_ptr<NQVLabel>& nameLabel() const { return nameLabel_; }

private:
    std::shared_ptr<const CreditDataModel> credit_;
    std::shared_ptr<NQVLabel> creditLabel_;
    std::shared_ptr<NQVLabel> nameLabel_;
};

}  // namespace nqv
