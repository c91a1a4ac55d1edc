#pragma once
// A thin strip of short index titles (A to Z and "#", say) laid end to end along its length.
// Touching a title or dragging along the strip makes that title current; every change of the
// current index is reported through a callback. The strip knows nothing of what the titles index.
// Vertical when made taller than wide, else horizontal.
//
// Main thread only. The strip owns its labels, its touch-feedback view and its two recognisers.
// With no titles it has no labels: it draws no titles and reports nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/CollectionReusableView.hpp"
#include "Platform/UIKit/GestureRecognizer.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/PanGestureRecognizer.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace nqv {

enum TavikCollectionIndexViewDirection : std::int32_t {
    TavikCollectionIndexViewDirectionVertical = 0,
    TavikCollectionIndexViewDirectionHorizontal = 1,
};

class TavikCollectionIndexView : public platform::ui::CollectionReusableView {
public:
    using TapDelegate = std::function<void()>;

    static std::shared_ptr<TavikCollectionIndexView> indexViewWithFrame(const platform::ui::Rect& frame,
                                                                       std::optional<std::vector<std::string>> titles);
    TavikCollectionIndexView(const platform::ui::Rect& frame, std::optional<std::vector<std::string>> titles);

    std::string className() const override { return "TavikCollectionIndexView"; }

    std::int32_t direction() const { return direction_; }
    void setDirection(std::int32_t direction) { direction_ = direction; }
    const std::vector<std::string>& indexTitles() const { return indexTitles_; }
    // Equal titles keep the labels; the current index never changes here.
    void setIndexTitles(std::vector<std::string> titles);
    const std::vector<std::shared_ptr<platform::ui::Label>>& indexLabels() const { return indexLabels_; }
    std::uint64_t currentIndex() const { return currentIndex_; }
    std::optional<std::string> currentIndexTitle() const;
    double theDimension() const { return theDimension_; }
    double endPadding() const { return endPadding_; }
    void setEndPadding(double padding);
    void setTapDelegate(TapDelegate delegate) { tapDelegate_ = std::move(delegate); }
    const std::shared_ptr<platform::ui::View>& touchStatusView() const { return touchStatusView_; }

    void setBackgroundVisibility(bool visible);
    // Makes the title under the point current (reported when it changes); elsewhere nothing.
    void setNewIndexForPoint(platform::ui::Point point);

    void layoutSubviews() override;

private:
    void buildIndexLabels();
    void removeIndexLabels();
    void handleGesture(platform::ui::GestureRecognizer& recognizer);

    std::int32_t direction_ = TavikCollectionIndexViewDirectionVertical;
    std::vector<std::string> indexTitles_;
    std::vector<std::shared_ptr<platform::ui::Label>> indexLabels_;
    std::uint64_t currentIndex_ = 0;
    double theDimension_ = 0;
    double endPadding_ = 2;
    TapDelegate tapDelegate_;
    std::shared_ptr<platform::ui::View> touchStatusView_;
    std::shared_ptr<platform::ui::PanGestureRecognizer> panner_;
    std::shared_ptr<platform::ui::TapGestureRecognizer> tapper_;
};

}  // namespace nqv
