#pragma once
// The phone list row of search results and the watchlist: an image at the left, as high as the
// row less the gap between rows and as wide as the chosen image asset's proportions make it
// (`templateImage`), with a title of up to 50 points and a subtitle to its right. The list sets
// the template, then the image's URL, then the texts. A reused row cancels its image load and
// clears image, URL and texts. Main thread only.

#include <memory>
#include <string>

#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

inline constexpr const char* kStyleNamePhoneLeftImageCellTitle = "phoneLeftImageCellTitle";
inline constexpr const char* kStyleNamePhoneLeftImageCellSubTitle = "phoneLeftImageCellSubTitle";

class WEVLeftImageCell : public platform::ui::TableViewCell {
public:
    WEVLeftImageCell();

    std::string className() const override { return "WEVLeftImageCell"; }
    static std::string reuseIdentifier() { return "WEVLeftImageCell"; }
    // The row height: the content height of the device class plus the gap between rows.
    static double cellHeight();

    // Replaces the image's width-from-height constraint with one of the asset's proportions (none
    // for no asset).
    void templateImage(const std::shared_ptr<const ImageAsset>& asset);

    const std::shared_ptr<platform::ui::RemoteImageView>& contentImageView() const { return contentImageView_; }
    const std::shared_ptr<NQVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<NQVLabel>& subTitleLabel() const { return subTitleLabel_; }
    const std::shared_ptr<platform::ui::LayoutConstraint>& imageAspectConstraint() const { return imageAspectConstraint_; }

    // Clears the row without the base's reuse work (selection and highlight stay as the table left them).
    void prepareForReuse() override;

private:
    std::shared_ptr<platform::ui::RemoteImageView> contentImageView_;
    std::shared_ptr<NQVLabel> titleLabel_;
    std::shared_ptr<NQVLabel> subTitleLabel_;
    std::shared_ptr<platform::ui::LayoutConstraint> imageAspectConstraint_;
};

}  // namespace nqv
