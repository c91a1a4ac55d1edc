#pragma once
// One credit of the phone credits section: the role on the left, the person's name in a column
// half the row wide at the right, both as high as the row (24 points, the row height the section
// uses). Fonts and colours come from the stylesheet. Main thread only.

#include <memory>
#include <string>

#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

inline constexpr const char* kStyleNameCreditCell = "creditCell";
inline constexpr const char* kStyleNameCreditCreditLabel = "creditCreditLabel";
inline constexpr const char* kStyleNameCreditCreditNameLabel = "creditNameLabel";

class WEVCreditCell : public platform::ui::TableViewCell {
public:
    WEVCreditCell();

    std::string className() const override { return "WEVCreditCell"; }
    static double estimatedCellHeight() { return 24; }
    static std::shared_ptr<NQVLabel> createTextLabel();

    const std::shared_ptr<const CreditDataModel>& credit() const { return credit_; }
    // Shows the credit's role and name; an absent one shows as empty text.
    void setCredit(std::shared_ptr<const CreditDataModel> credit);

    const std::shared_ptr<NQVLabel>& creditLabel() const { return creditLabel_; }
    const std::shared_ptr<NQVLabel>& nameLabel() const { return nameLabel_; }

private:
    std::shared_ptr<const CreditDataModel> credit_;
    std::shared_ptr<NQVLabel> creditLabel_;
    std::shared_ptr<NQVLabel> nameLabel_;
};

}  // namespace nqv
