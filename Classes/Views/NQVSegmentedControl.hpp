#pragma once
// The scrolling tab strip: a row of segments (titles, images, or an image followed by a title)
// in a strip that scrolls sideways when the segments are wider than the control. One segment is
// selected (or none, -1); the selection shows in the selected title's colour and, by selection
// style, a strip along one edge, a translucent box over the segment, or a small triangle.
//
// A tap on a segment selects it, scrolls it towards the middle and tells the owner twice, first
// through the value-changed action, then through `indexChangeBlock`; a selection made by the owner
// tells nobody, except the first animated one while the indicator is detached (before the first
// display pass, or after -1), which is re-applied without animation and notifies. When all
// segments fit, the strip is placed left, right or in the centre.
//
// Every segment is a layer inside the strip's layer, rebuilt on each display pass; the control
// paints only its own background (`backgroundColor`, kept by the control, never the layer's). A
// display pass runs with the next layout pass after setNeedsDisplay (a selection, a size change,
// moving into a window). Widths are measured on every layout pass. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Views/NQVScrollView.hpp"
#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Font.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/Layer.hpp"

namespace nqv {

inline constexpr const char* kFontNameSegmentedControlDefault = "Arial";

enum class NQVSegmentContent : std::int32_t {
    NQVSegmentContentTitles = 0,
    NQVSegmentContentImages = 1,
    NQVSegmentContentImagesAndTitles = 2,
};
enum class NQVSelectionStyle : std::int32_t {
    NQVSelectionStyleTitleStrip = 0,
    NQVSelectionStyleSegmentStrip = 1,
    NQVSelectionStyleBox = 2,
    NQVSelectionStyleArrow = 3,
};
enum class NQVIndicatorLocation : std::int32_t {
    NQVIndicatorLocationTop = 0,
    NQVIndicatorLocationBottom = 1,
    NQVIndicatorLocationNone = 2,
};
enum class NQVSegmentWidthStyle : std::int32_t { NQVSegmentWidthStyleEqual = 0, NQVSegmentWidthStyleFitted = 1 };
enum class NQVSegmentAlignment : std::int32_t {
    NQVSegmentAlignmentLeft = 0,
    NQVSegmentAlignmentRight = 1,
    NQVSegmentAlignmentCenter = 2,
};

inline constexpr std::int64_t NQVSegmentIndexNone = -1;

class NQVSegmentedControl : public platform::ui::Control, public platform::ui::ControlTracking {
public:
    using Images = std::vector<std::shared_ptr<const platform::ui::Image>>;
    using IndexChangeBlock = std::function<void(std::int64_t index)>;

    NQVSegmentedControl();
    explicit NQVSegmentedControl(const platform::ui::Rect& frame);
    static std::shared_ptr<NQVSegmentedControl> initWithSectionTitles(std::vector<std::string> titles);
    static std::shared_ptr<NQVSegmentedControl> initWithSectionImages(Images images, Images selectedImages);
    // Throws std::out_of_range when the counts differ.
    static std::shared_ptr<NQVSegmentedControl> initWithSectionImages(Images images, Images selectedImages,
                                                                      std::vector<std::string> titles);

    std::string className() const override { return "NQVSegmentedControl"; }

    // ---- Content (setting titles or images asks for a layout pass) --------------------------
    const std::vector<std::string>& sectionTitles() const { return sectionTitles_; }
    void setSectionTitles(std::vector<std::string> titles);
    const Images& sectionImages() const { return sectionImages_; }
    void setSectionImages(Images images);
    const Images& sectionSelectedImages() const { return sectionSelectedImages_; }
    void setSectionSelectedImages(Images images) { sectionSelectedImages_ = std::move(images); }
    NQVSegmentContent type() const { return type_; }
    void setType(NQVSegmentContent type) { type_ = type; }

    // ---- Look (each takes effect at the next layout and display pass) -----------------------
    const platform::ui::Font& font() const { return font_; }
    void setFont(platform::ui::Font font) { font_ = std::move(font); }
    platform::ui::Color textColor() const { return textColor_; }
    void setTextColor(platform::ui::Color color) { textColor_ = color; }
    platform::ui::Color selectedTextColor() const { return selectedTextColor_; }
    void setSelectedTextColor(platform::ui::Color color) { selectedTextColor_ = color; }
    // The control's own background, painted on every display pass (the layer's stays unset).
    std::optional<platform::ui::Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<platform::ui::Color> color) override { backgroundColor_ = color; }
    std::optional<platform::ui::Color> selectionIndicatorColor() const { return selectionIndicatorColor_; }
    void setSelectionIndicatorColor(std::optional<platform::ui::Color> color) { selectionIndicatorColor_ = color; }
    double selectionIndicatorBoxOpacity() const { return selectionIndicatorBoxOpacity_; }
    void setSelectionIndicatorBoxOpacity(double opacity);
    NQVSegmentAlignment alignment() const { return alignment_; }
    void setAlignment(NQVSegmentAlignment alignment) { alignment_ = alignment; }
    NQVSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(NQVSelectionStyle style) { selectionStyle_ = style; }
    NQVSegmentWidthStyle segmentWidthStyle() const { return segmentWidthStyle_; }
    void setSegmentWidthStyle(NQVSegmentWidthStyle style) { segmentWidthStyle_ = style; }
    NQVIndicatorLocation selectionIndicatorLocation() const { return selectionIndicatorLocation_; }
    // None also sets the indicator height to 0.
    void setSelectionIndicatorLocation(NQVIndicatorLocation location);
    double selectionIndicatorHeight() const { return selectionIndicatorHeight_; }
    void setSelectionIndicatorHeight(double height) { selectionIndicatorHeight_ = height; }
    platform::ui::EdgeInsets selectionIndicatorEdgeInsets() const { return selectionIndicatorEdgeInsets_; }
    void setSelectionIndicatorEdgeInsets(platform::ui::EdgeInsets insets) { selectionIndicatorEdgeInsets_ = insets; }
    // Only the left and right values are used.
    platform::ui::EdgeInsets segmentEdgeInset() const { return segmentEdgeInset_; }
    void setSegmentEdgeInset(platform::ui::EdgeInsets insets) { segmentEdgeInset_ = insets; }

    // ---- Behaviour -----------------------------------------------------------------------------
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isUserDraggable() const { return userDraggable_; }
    void setUserDraggable(bool draggable) { userDraggable_ = draggable; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool shouldAnimateUserSelection() const { return shouldAnimateUserSelection_; }
    void setShouldAnimateUserSelection(bool animate) { shouldAnimateUserSelection_ = animate; }
    bool shouldCenterContentIfFits() const { return shouldCenterContentIfFits_; }
    void setShouldCenterContentIfFits(bool center) { shouldCenterContentIfFits_ = center; }
    const IndexChangeBlock& indexChangeBlock() const { return indexChangeBlock_; }
    void setIndexChangeBlock(IndexChangeBlock block) { indexChangeBlock_ = std::move(block); }

    // ---- Selection -----------------------------------------------------------------------------
    std::int64_t selectedSegmentIndex() const { return selectedSegmentIndex_; }
    void setSelectedSegmentIndex(std::int64_t index);
    void setSelectedSegmentIndex(std::int64_t index, bool animated);
    void setSelectedSegmentIndex(std::int64_t index, bool animated, bool notify);
    // Sends value-changed (while in a superview), then calls indexChangeBlock.
    void notifyForSegmentChangeToIndex(std::int64_t index);

    // ---- What the control computed and made ------------------------------------------------
    double segmentWidth() const { return segmentWidth_; }
    void setSegmentWidth(double width) { segmentWidth_ = width; }
    const std::vector<float>& segmentWidthsArray() const { return segmentWidthsArray_; }
    void setSegmentWidthsArray(std::vector<float> widths) { segmentWidthsArray_ = std::move(widths); }
    const std::shared_ptr<NQVScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ui::Layer>& selectionIndicatorStripLayer() const { return stripLayer_; }
    const std::shared_ptr<platform::ui::Layer>& selectionIndicatorBoxLayer() const { return boxLayer_; }
    const std::shared_ptr<platform::ui::Layer>& selectionIndicatorArrowLayer() const { return arrowLayer_; }

    std::size_t sectionCount() const;
    double totalSegmentedControlWidth() const;
    platform::ui::Rect frameForSelectionIndicator() const;
    platform::ui::Rect frameForFillerSelectionIndicator() const;
    void setArrowFrame();
    void updateSegmentsRects();
    void scrollToSelectedSegmentIndex();

    // Asks for a display pass (the segment layers rebuilt) with the next layout pass.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }

    // ---- Platform entry points -----------------------------------------------------------------
    void layoutSubviews() override;
    void willMoveToSuperview(platform::ui::View* newSuperview) override;
    void didMoveToWindow() override;
    void drawContent(platform::ui::GraphicsContext& context) const override;
    void endTracking(const platform::ui::Touch& touch) override;
    void describeFields(std::vector<std::string>& fields) const override;

protected:
    void boundsSizeDidChange(platform::ui::Size oldSize) override;

private:
    void commonInit();
    // Writes the inset of content that fits and moves the content to rest in it.
    void placeFittingContent(const platform::ui::EdgeInsets& inset);
    // Rebuilds the segment layers and re-attaches the indicator for the selected segment.
    void display();
    platform::ui::Size titleSize(std::size_t index) const;
    std::string titleAt(std::size_t index) const;
    std::shared_ptr<const platform::ui::Image> imageAt(std::size_t index) const;
    double fitted(std::size_t index) const;
    double before(std::size_t index) const;
    // The width of the selected segment's content (title strip rule).
    double selectedContentWidth() const;
    std::size_t selectedIndexForLookup() const;
    std::shared_ptr<platform::ui::TextLayer> makeTitleLayer(std::size_t index) const;

    std::vector<std::string> sectionTitles_;
    Images sectionImages_;
    Images sectionSelectedImages_;
    IndexChangeBlock indexChangeBlock_;
    platform::ui::Font font_ = platform::ui::Font::systemFont(18);
    platform::ui::Color textColor_;
    platform::ui::Color selectedTextColor_;
    std::optional<platform::ui::Color> backgroundColor_;
    std::optional<platform::ui::Color> selectionIndicatorColor_;
    double selectionIndicatorBoxOpacity_ = 0.2;
    NQVSegmentAlignment alignment_ = NQVSegmentAlignment::NQVSegmentAlignmentCenter;
    NQVSegmentContent type_ = NQVSegmentContent::NQVSegmentContentTitles;
    NQVSelectionStyle selectionStyle_ = NQVSelectionStyle::NQVSelectionStyleTitleStrip;
    NQVSegmentWidthStyle segmentWidthStyle_ = NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual;
    NQVIndicatorLocation selectionIndicatorLocation_ = NQVIndicatorLocation::NQVIndicatorLocationTop;
    bool scrollEnabled_ = false;
    bool userDraggable_ = true;
    bool touchEnabled_ = true;
    std::int64_t selectedSegmentIndex_ = 0;
    double selectionIndicatorHeight_ = 5;
    platform::ui::EdgeInsets selectionIndicatorEdgeInsets_;
    platform::ui::EdgeInsets segmentEdgeInset_;
    bool shouldAnimateUserSelection_ = true;
    bool shouldCenterContentIfFits_ = false;

    double segmentWidth_ = 0;
    std::vector<float> segmentWidthsArray_;
    std::shared_ptr<NQVScrollView> scrollView_;
    std::shared_ptr<platform::ui::Layer> stripLayer_;
    std::shared_ptr<platform::ui::Layer> boxLayer_;
    std::shared_ptr<platform::ui::Layer> arrowLayer_;
    bool needsDisplay_ = false;
};

}  // namespace nqv
