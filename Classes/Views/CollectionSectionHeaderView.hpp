#pragma once
// The title over the tablet asset grid: a wrapping title whose bottom sits the collection-title
// bottom margin above the header's bottom and which grows upward from there. The grid sets the
// title's text when it dequeues the header. Main thread only.

#include <memory>
#include <string>

#include "Platform/UIKit/CollectionReusableView.hpp"
#include "Platform/UIKit/Label.hpp"

namespace nqv {

inline constexpr const char* kStyleCollectionTitleLabel = "collectionTitle";

class CollectionSectionHeaderView : public platform::ui::CollectionReusableView {
public:
    CollectionSectionHeaderView();
    explicit CollectionSectionHeaderView(const platform::ui::Rect& frame);

    std::string className() const override { return "CollectionSectionHeaderView"; }

    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<platform::ui::Label> label) { titleLabel_ = std::move(label); }

private:
    void build();
    std::shared_ptr<platform::ui::Label> titleLabel_;
};

}  // namespace nqv
