#pragma once
// A page control: a row of dots, one per page, the current one highlighted. A tap on the left half
// goes one page back, on the right half one page on, and sends value-changed. Hidden for a single
// page when hidesForSinglePage is on. Main thread only.

#include "Platform/UIKit/ControlEvents.hpp"

namespace platform::ui {

class PageControl : public Control, public ControlTracking {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;

    PageControl();
    explicit PageControl(const Rect& frame);

    std::string className() const override { return "PageControl"; }

    long numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(long pages);
    long currentPage() const { return currentPage_; }
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    std::optional<Color> pageIndicatorTintColor() const { return pageIndicatorTint_; }
    void setPageIndicatorTintColor(std::optional<Color> color) { pageIndicatorTint_ = color; }
    std::optional<Color> currentPageIndicatorTintColor() const { return currentPageIndicatorTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> color) { currentPageIndicatorTint_ = color; }

    Size sizeForNumberOfPages(long pages) const;
    Size intrinsicContentSize() const override;
    void endTracking(const Touch& touch) override;
    void drawContent(GraphicsContext& context) const override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    void updateVisibility();

    long numberOfPages_ = 0;
    long currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    std::optional<Color> pageIndicatorTint_;
    std::optional<Color> currentPageIndicatorTint_;
};

}  // namespace platform::ui
