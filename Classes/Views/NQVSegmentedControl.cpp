/*
 * Lays out, draws and tracks a horizontal row of segments showing titles, images or both, inside a
 * scrolling strip. Setters only store values and ask for layout. Each layout pass measures widths
 * in updateSegmentsRects, and a display pass, requested through setNeedsDisplay and run from
 * layoutSubviews, rebuilds one layer per segment on the strip's layer and attaches the selection
 * indicator layers. A selection change, from code or from endTracking, moves the indicator layers
 * and scrolls the selected segment toward the middle. When asked, it also sends the value-changed
 * action and calls the index callback. Widths are either one shared segmentWidth_ (equal style) or
 * a list of fitted widths (the other style), and each geometry helper branches on that choice.
 */
#include "Classes/Views/NQVSegmentedControl.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {

using namespace platform::ui;

namespace {

// Whole points, halves away from zero, in single precision.
float nearest(double value) { return std::round(static_cast<float>(value)); }

// The gap between an image and its title in a segment.
constexpr double kImageTitleGap = 7;

// Uses the named default face at 18 points, or the system font at 18 points when that face is not
// available.
Font defaultFont() {
    return Font::named(kFontNameSegmentedControlDefault, 18).value_or(Font::systemFont(18));
}

}  // namespace

NQVSegmentedControl::NQVSegmentedControl() { commonInit(); }

NQVSegmentedControl::NQVSegmentedControl(const Rect& frame) : Control(frame) { commonInit(); }

// The control starts with a zero frame. Its real size comes from whoever places it, and segment
// widths are computed at layout.
std::shared_ptr<NQVSegmentedControl> NQVSegmentedControl::initWithSectionTitles(std::vector<std::string> titles) {
    auto control = std::make_shared<NQVSegmentedControl>(Rect());
    control->setSectionTitles(std::move(titles));
    control->setType(NQVSegmentContent::NQVSegmentContentTitles);
    return control;
}

// Selected images are matched to segments by position. A missing or null entry falls back to the
// plain image when drawing (see imageAt).
std::shared_ptr<NQVSegmentedControl> NQVSegmentedControl::initWithSectionImages(Images images, Images selectedImages) {
    auto control = std::make_shared<NQVSegmentedControl>(Rect());
    control->setSectionImages(std::move(images));
    control->setSectionSelectedImages(std::move(selectedImages));
    control->setType(NQVSegmentContent::NQVSegmentContentImages);
    return control;
}

std::shared_ptr<NQVSegmentedControl> NQVSegmentedControl::initWithSectionImages(Images images, Images selectedImages,
                                                                                std::vector<std::string> titles) {
    auto control = std::make_shared<NQVSegmentedControl>(Rect());
    // Only images and titles are checked against each other; the selected images may have any
    // count. A mismatch throws out_of_range, and the caller gets no control.
    if (images.size() != titles.size()) {
        throw std::out_of_range(fmt::format("***{}: Images bounds ({}) Dont match Title bounds ({})",
                                            "initWithSectionImages:sectionSelectedImages:titlesForSections:",
                                            images.size(), titles.size()));
    }
    control->setSectionImages(std::move(images));
    control->setSectionSelectedImages(std::move(selectedImages));
    control->setSectionTitles(std::move(titles));
    control->setType(NQVSegmentContent::NQVSegmentContentImagesAndTitles);
    return control;
}

// Both constructors run this first, so the scroll strip and boxLayer_ exist before any setter or
// layout pass reaches them.
void NQVSegmentedControl::commonInit() {
    scrollView_ = std::make_shared<NQVScrollView>();
    scrollView_->setScrollsToTop(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    // The left content inset moves the first segment in by the category left margin.
    // placeFittingContent replaces this inset when the content fits the width.
    scrollView_->setContentInset(EdgeInsets{0, NQVLayout::categorySegmentLeftMargin(), 0, 0});
    addSubview(scrollView_);

    font_ = defaultFont();
    textColor_ = Color::black();
    selectedTextColor_ = Color::black();
    backgroundColor_ = Color::whiteColor();
    // There is no indicator colour by default, so display gives the indicator layers no background
    // colour until one is set.
    selectionIndicatorColor_.reset();
    selectionIndicatorBoxOpacity_ = 0.2;
    alignment_ = NQVSegmentAlignment::NQVSegmentAlignmentCenter;
    type_ = NQVSegmentContent::NQVSegmentContentTitles;
    selectionStyle_ = NQVSelectionStyle::NQVSelectionStyleTitleStrip;
    segmentWidthStyle_ = NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual;
    selectionIndicatorLocation_ = NQVIndicatorLocation::NQVIndicatorLocationTop;
    scrollEnabled_ = false;
    userDraggable_ = true;
    touchEnabled_ = true;
    selectedSegmentIndex_ = 0;
    selectionIndicatorHeight_ = 5;
    selectionIndicatorEdgeInsets_ = EdgeInsets{};
    segmentEdgeInset_ = EdgeInsets{0, 5, 0, 5};
    shouldAnimateUserSelection_ = true;
    shouldCenterContentIfFits_ = false;

    stripLayer_ = Layer::make();
    boxLayer_ = Layer::make();
    // The box layer's opacity follows selectionIndicatorBoxOpacity_, and the opacity setter keeps
    // the two in step.
    boxLayer_->setOpacity(selectionIndicatorBoxOpacity_);
    boxLayer_->setBorderWidth(1);
    arrowLayer_ = Layer::make();
    // The control is not opaque, because drawContent fills the bounds only when a background
    // colour is set.
    setOpaque(false);
}

// Changing the content only asks for layout; the widths are recomputed in the next layoutSubviews.
void NQVSegmentedControl::setSectionTitles(std::vector<std::string> titles) {
    sectionTitles_ = std::move(titles);
    setNeedsLayout();
}

void NQVSegmentedControl::setSectionImages(Images images) {
    sectionImages_ = std::move(images);
    setNeedsLayout();
}

void NQVSegmentedControl::setSelectionIndicatorBoxOpacity(double opacity) {
    selectionIndicatorBoxOpacity_ = opacity;
    boxLayer_->setOpacity(static_cast<float>(opacity));
}

void NQVSegmentedControl::setSelectionIndicatorLocation(NQVIndicatorLocation location) {
    selectionIndicatorLocation_ = location;
    // Choosing no location zeroes the indicator height, which also moves titles back to the
    // vertical centre in display. Choosing another location later does not restore the height.
    if (location == NQVIndicatorLocation::NQVIndicatorLocationNone) selectionIndicatorHeight_ = 0;
}

// ---- Measuring --------------------------------------------------------------------------------

std::string NQVSegmentedControl::titleAt(std::size_t index) const {
    // Past the end of the titles (as in an images-only control) the title is empty, so its
    // measured width is 0.
    return index < sectionTitles_.size() ? sectionTitles_[index] : std::string();
}

std::shared_ptr<const Image> NQVSegmentedControl::imageAt(std::size_t index) const {
    // The selected segment shows its selected image when one exists at its position. Otherwise,
    // and for every other segment, it shows the plain image or null.
    if (index == selectedIndexForLookup() && index < sectionSelectedImages_.size() && sectionSelectedImages_[index]) {
        return sectionSelectedImages_[index];
    }
    return index < sectionImages_.size() ? sectionImages_[index] : nullptr;
}

Size NQVSegmentedControl::titleSize(std::size_t index) const {
    std::string title = titleAt(index);
    // The width is the whole title measured on one line with the current font; the height is
    // always one line height.
    return {font_.widthOfText(title), font_.lineHeight()};
}

// A selected index outside the segments reads as no entry: nothing is drawn for it and its
// widths count as 0, instead of reading past the lists.
double NQVSegmentedControl::fitted(std::size_t index) const {
    return index < segmentWidthsArray_.size() ? static_cast<double>(segmentWidthsArray_[index]) : 0.0;
}

// Returns the x where a segment starts: the sum of the fitted widths before it, added in single
// precision. Example: widths 40, 60 and 50 give before(2) = 100. An index past the list gives the
// sum of the whole list.
double NQVSegmentedControl::before(std::size_t index) const {
    float sum = 0;
    for (std::size_t position = 0; position < index && position < segmentWidthsArray_.size(); ++position) {
        sum += segmentWidthsArray_[position];
    }
    return sum;
}

// A negative selected index becomes the largest size_t, which every bounds check then treats as
// past the end.
std::size_t NQVSegmentedControl::selectedIndexForLookup() const {
    return selectedSegmentIndex_ < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(selectedSegmentIndex_);
}

// Image types count images, so titles beyond the image count in an images-and-titles control are
// never drawn.
std::size_t NQVSegmentedControl::sectionCount() const {
    switch (type_) {
        case NQVSegmentContent::NQVSegmentContentTitles: return sectionTitles_.size();
        case NQVSegmentContent::NQVSegmentContentImages:
        case NQVSegmentContent::NQVSegmentContentImagesAndTitles: return sectionImages_.size();
    }
    return 0;
}

// In the equal style the width is the count times the shared width, counting titles for a
// titles-only control and images otherwise. In the other style it is the sum of the fitted widths.
// Example: 4 titles at a shared width of 80 give 320.
double NQVSegmentedControl::totalSegmentedControlWidth() const {
    const bool equal = segmentWidthStyle_ == NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual;
    if (type_ == NQVSegmentContent::NQVSegmentContentTitles && equal) {
        return static_cast<double>(sectionTitles_.size()) * segmentWidth_;
    }
    if (!equal) {
        float sum = 0;
        for (float width : segmentWidthsArray_) sum += width;
        return sum;
    }
    return static_cast<double>(sectionImages_.size()) * segmentWidth_;
}

// The shared width starts as the bounds width divided by the segment count and then only grows:
// each title or image plus both side insets can raise it. Example: width 320, three titles 50, 120
// and 60 wide, insets 5 and 5: the start of 106.67 is raised to 130 by the second title.
void NQVSegmentedControl::updateSegmentsRects() {
    const Rect area = bounds();
    const double width = area.width(), height = area.height();
    const double left = segmentEdgeInset_.left, right = segmentEdgeInset_.right;
    scrollView_->setFrame(Rect(0, 0, width, height));
    // With no segments the previous width is kept, which avoids dividing by zero.
    if (std::size_t count = sectionCount(); count > 0) segmentWidth_ = width / static_cast<double>(count);

    const bool equal = segmentWidthStyle_ == NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual;
    switch (type_) {
        case NQVSegmentContent::NQVSegmentContentTitles:
        case NQVSegmentContent::NQVSegmentContentImagesAndTitles:
            if (equal) {
                for (std::size_t index = 0; index < sectionTitles_.size(); ++index) {
                    segmentWidth_ = std::max(segmentWidth_, titleSize(index).width + left + right);
                }
            } else {
                // The fitted style rebuilds the list from scratch on every pass, with one entry
                // per title.
                segmentWidthsArray_.clear();
                for (std::size_t index = 0; index < sectionTitles_.size(); ++index) {
                    // A fitted width is the title plus the right inset, plus either the image
                    // width, left inset and 7-point gap, or just the left inset. Example: title
                    // 60, image 20, insets 5 and 5: 60 + 5 + 20 + 5 + 7 = 97.
                    double content = titleSize(index).width + right;
                    if (type_ == NQVSegmentContent::NQVSegmentContentImagesAndTitles) {
                        auto image = index < sectionImages_.size() ? sectionImages_[index] : nullptr;
                        content += (image ? image->size().width : 0) + left + kImageTitleGap;
                    } else {
                        content += left;
                    }
                    segmentWidthsArray_.push_back(static_cast<float>(content));
                }
            }
            break;
        case NQVSegmentContent::NQVSegmentContentImages:
            // This loop always sets the shared width, whatever the width style, and a null image
            // counts as width 0.
            for (const auto& image : sectionImages_) {
                segmentWidth_ = std::max(segmentWidth_, (image ? image->size().width : 0) + left + right);
            }
            break;
    }

    // The strip can be dragged only when userDraggable_ is set.
    scrollView_->setScrollEnabled(userDraggable_);
    const double content = totalSegmentedControlWidth();
    scrollView_->setContentSize(Size{content, height});
    // When centring is asked for and everything fits, equal insets on both sides centre the
    // content. Example: width 320 and content 200 give 60 on each side.
    if (shouldCenterContentIfFits_ && content > 0 && width >= content) {
        const double spare = (width - content) / 2;
        placeFittingContent(EdgeInsets{0, spare, 0, spare});
    }
}

// ---- Layout and display passes ---------------------------------------------------------------

void NQVSegmentedControl::setNeedsDisplay() {
    // Drawing is deferred: the flag is read in the next layoutSubviews, so several requests before
    // that pass draw only once.
    needsDisplay_ = true;
    setNeedsLayout();
}

void NQVSegmentedControl::layoutSubviews() {
    // Widths are measured before drawing because display reads segmentWidth_ and the fitted
    // widths.
    Control::layoutSubviews();
    updateSegmentsRects();
    if (needsDisplay_) {
        needsDisplay_ = false;
        display();
    }
}

void NQVSegmentedControl::boundsSizeDidChange(Size oldSize) {
    Control::boundsSizeDidChange(oldSize);
    // Measures immediately so the new widths are ready before the redraw runs.
    updateSegmentsRects();
    setNeedsDisplay();  // the control redraws whenever its size changes
}

void NQVSegmentedControl::willMoveToSuperview(View* newSuperview) {
    Control::willMoveToSuperview(newSuperview);
    // Measures early when there is content, so widths exist before the first layout. With no
    // titles or images there is nothing to measure.
    if (newSuperview && (!sectionTitles_.empty() || !sectionImages_.empty())) updateSegmentsRects();
}

void NQVSegmentedControl::didMoveToWindow() {
    Control::didMoveToWindow();
    if (window()) setNeedsDisplay();  // the first appearance draws
}

void NQVSegmentedControl::drawContent(GraphicsContext& context) const {
    // Only the background is painted here; segments and indicators are layers on the strip.
    if (backgroundColor_) context.fillRect(bounds(), *backgroundColor_);
}

// Each title gets its own text layer, centred and truncated at the end, coloured according to
// whether its segment is selected, and rendered at the screen scale.
std::shared_ptr<TextLayer> NQVSegmentedControl::makeTitleLayer(std::size_t index) const {
    auto layer = TextLayer::make();
    layer->setFontName(font_.fontName());
    layer->setFontSize(font_.pointSize());
    layer->setAlignmentMode("center");
    layer->setTruncationMode("end");
    layer->setString(titleAt(index));
    layer->setForegroundColor(index == selectedIndexForLookup() ? selectedTextColor_ : textColor_);
    layer->setContentsScale(Screen::main().scale());
    return layer;
}

// Rebuilds the strip's layer contents on each pass by removing every sublayer and adding one layer
// per segment. The indicator layers are then attached below, but only when they have no
// superlayer.
void NQVSegmentedControl::display() {
    const double height = bounds().height();
    const double indicator = selectionIndicatorHeight_;
    const bool top = selectionIndicatorLocation_ == NQVIndicatorLocation::NQVIndicatorLocationTop;
    const bool equal = segmentWidthStyle_ == NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual;
    const double sw = segmentWidth_;
    const double left = segmentEdgeInset_.left, right = segmentEdgeInset_.right;

    // The indicator colour is reapplied on every pass, so a colour change shows at the next
    // display.
    for (const auto& layer : {arrowLayer_, stripLayer_, boxLayer_}) layer->setBackgroundColor(selectionIndicatorColor_);
    boxLayer_->setBorderColor(selectionIndicatorColor_);

    Layer& strip = scrollView_->layer();
    strip.removeAllSublayers();
    // The centre line of the height beside the indicator band, halved in single precision.
    const double halfSpare = static_cast<double>(nearest(height - indicator) / 2.0f);

    for (std::size_t index = 0; index < sectionCount(); ++index) {
        switch (type_) {
            case NQVSegmentContent::NQVSegmentContentTitles: {
                Size title = titleSize(index);
                // Example: height 44, a top indicator of 5, title height 20: halfSpare = round(39)
                // / 2 = 19.5, so y = 19.5 − 10 + 5 = 14.5.
                double y = halfSpare - title.height / 2 + (top ? indicator : 0);
                auto layer = makeTitleLayer(index);
                // The equal style centres the title in its slot. Example: slot 100, index 2, title
                // 60 gives x = 200 + 20 = 220.
                if (equal) {
                    layer->setFrame(Rect(sw * static_cast<double>(index) + (sw - title.width) / 2, y, title.width, title.height));
                } else {
                    // The fitted style gives the title layer the whole fitted width from the
                    // segment's start, and the layer's centre alignment centres the text within
                    // it.
                    layer->setFrame(Rect(before(index), y, fitted(index), title.height));
                }
                strip.addSublayer(layer);
                break;
            }
            case NQVSegmentContent::NQVSegmentContentImages: {
                auto image = imageAt(index);
                // A missing image draws nothing for its segment, but the segment keeps its slot.
                if (!image) break;
                Size size = image->size();
                auto layer = Layer::make();
                layer->setContents(image);
                layer->setFrame(Rect(sw * static_cast<double>(index) + (sw - size.width) / 2,
                                     halfSpare - size.height / 2 + (top ? indicator : 0), size.width, size.height));
                strip.addSublayer(layer);
                break;
            }
            case NQVSegmentContent::NQVSegmentContentImagesAndTitles: {
                auto image = imageAt(index);
                Size imageSize = image ? image->size() : Size{};
                double titleHeight = nearest(titleSize(index).height);
                // The image and the title share one top y derived from the title height. A top
                // indicator's height is not added in this case.
                double y = nearest((height - indicator) / 2 - titleHeight / 2);
                // The equal style starts at the slot; the fitted style starts after the left inset
                // plus the widths of the earlier segments.
                double x = equal ? sw * static_cast<double>(index) : left + before(index);
                auto imageLayer = Layer::make();
                imageLayer->setContents(image);
                imageLayer->setFrame(Rect(x, y, imageSize.width, imageSize.height));
                strip.addSublayer(imageLayer);
                // Under equal widths there are no fitted widths; the segment's own width serves.
                double segment = equal ? sw : fitted(index);
                auto title = makeTitleLayer(index);
                // The title gets what remains of the segment after the image, the gap and both
                // insets. Example: segment 97, image 20, gap 7, insets 5 and 5 leave 60.
                title->setFrame(Rect(x + imageSize.width + kImageTitleGap, y,
                                     segment - imageSize.width - kImageTitleGap - left - right, titleHeight));
                strip.addSublayer(title);
                break;
            }
        }
    }

    // With no selection, only the segments are drawn.
    if (selectedSegmentIndex_ == NQVSegmentIndexNone) return;
    // The arrow style uses only the arrow layer; the strip and box layers stay detached.
    if (selectionStyle_ == NQVSelectionStyle::NQVSelectionStyleArrow) {
        if (!arrowLayer_->superlayer()) {
            setArrowFrame();
            strip.addSublayer(arrowLayer_);
        }
        return;
    }
    if (!stripLayer_->superlayer()) {
        stripLayer_->setFrame(frameForSelectionIndicator());
        strip.addSublayer(stripLayer_);
    }
    // The box style adds the box as well as the strip, inserting it at index 0 so it lies behind
    // the segment layers.
    if (selectionStyle_ == NQVSelectionStyle::NQVSelectionStyleBox && !boxLayer_->superlayer()) {
        boxLayer_->setFrame(frameForFillerSelectionIndicator());
        strip.insertSublayer(boxLayer_, 0);
    }
}

// ---- Indicator geometry ----------------------------------------------------------------------

double NQVSegmentedControl::selectedContentWidth() const {
    // Gives the content width of the selected segment, which sizes a title-strip indicator. For
    // images and titles, the equal style takes the wider of the title and the image, and the
    // fitted style takes the image, gap and title side by side.
    const std::size_t selected = selectedIndexForLookup();
    auto image = imageAt(selected);
    const double imageWidth = image ? image->size().width : 0;
    switch (type_) {
        case NQVSegmentContent::NQVSegmentContentTitles: return titleSize(selected).width;
        case NQVSegmentContent::NQVSegmentContentImages: return imageWidth;
        case NQVSegmentContent::NQVSegmentContentImagesAndTitles:
            if (segmentWidthStyle_ == NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual) {
                return std::max(titleSize(selected).width, imageWidth);
            }
            return imageWidth + kImageTitleGap + titleSize(selected).width;
    }
    return 0;
}

// The indicator starts at the top inset for a top location, or at the height minus the indicator
// height plus the bottom inset for a bottom location, and otherwise at 0.
Rect NQVSegmentedControl::frameForSelectionIndicator() const {
    const double h = selectionIndicatorHeight_;
    const EdgeInsets insets = selectionIndicatorEdgeInsets_;
    double y0 = 0;
    if (selectionIndicatorLocation_ == NQVIndicatorLocation::NQVIndicatorLocationTop) y0 = insets.top;
    if (selectionIndicatorLocation_ == NQVIndicatorLocation::NQVIndicatorLocationBottom) {
        y0 = bounds().height() - h + insets.bottom;
    }
    const double sw = segmentWidth_;
    const double s = static_cast<double>(selectedSegmentIndex_);
    const bool equal = segmentWidthStyle_ == NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual;
    if (selectionStyle_ == NQVSelectionStyle::NQVSelectionStyleArrow) {
        // The arrow is a square of the indicator height centred on its segment. Example: width 80,
        // index 1, height 5 gives x = 80 + 40 − 2.5 = 117.5.
        return Rect(sw * s + sw / 2 - h / 2, y0, h, h);
    }
    const double content = selectedContentWidth();
    // A title strip whose content fits its equal slot is as wide as the content and centred under
    // it. Example: slot 100, index 0, title 60 and no insets give x = 20 and width 60.
    if (selectionStyle_ == NQVSelectionStyle::NQVSelectionStyleTitleStrip && content <= sw && equal) {
        return Rect(sw * s + sw / 2 - content / 2 + insets.left, y0, content - insets.right, h);
    }
    // The fitted style covers the whole fitted segment.
    if (!equal) {
        const std::size_t selected = selectedIndexForLookup();
        return Rect(before(selected) + insets.left, y0, fitted(selected) - insets.right, h + insets.bottom);
    }
    // Otherwise the indicator spans the equal slot, less the right inset.
    return Rect((sw + insets.left) * s, y0, sw - insets.right, h);
}

Rect NQVSegmentedControl::frameForFillerSelectionIndicator() const {
    const double height = bounds().height();
    // Only the fitted style uses fitted widths here; any other style uses equal slots. In both
    // cases the box fills the full height.
    if (segmentWidthStyle_ == NQVSegmentWidthStyle::NQVSegmentWidthStyleFitted) {
        const std::size_t selected = selectedIndexForLookup();
        return Rect(before(selected), 0, fitted(selected), height);
    }
    return Rect(segmentWidth_ * static_cast<double>(selectedSegmentIndex_), 0, segmentWidth_, height);
}

// Frames the arrow layer as the indicator square and masks it to a triangle pointing toward the
// segments: up from a bottom indicator and down from a top one. With no location the path
// collapses to a single point.
void NQVSegmentedControl::setArrowFrame() {
    arrowLayer_->setFrame(frameForSelectionIndicator());
    arrowLayer_->setMask(nullptr);
    const Size size = arrowLayer_->bounds().size;
    Path triangle;
    switch (selectionIndicatorLocation_) {
        case NQVIndicatorLocation::NQVIndicatorLocationBottom:
            triangle.moveTo({size.width / 2, 0});
            triangle.lineTo({0, size.height});
            triangle.lineTo({size.width, size.height});
            break;
        case NQVIndicatorLocation::NQVIndicatorLocationTop:
            triangle.moveTo({size.width / 2, size.height});
            triangle.lineTo({size.width, 0});
            triangle.lineTo({0, 0});
            break;
        case NQVIndicatorLocation::NQVIndicatorLocationNone:
            triangle.moveTo({0, 0});
            triangle.lineTo({0, 0});
            triangle.lineTo({0, 0});
            break;
    }
    triangle.close();
    // The mask is rebuilt on every call because its path depends on the current frame size.
    auto mask = ShapeLayer::make();
    mask->setFrame(arrowLayer_->bounds());
    mask->setPath(std::move(triangle));
    arrowLayer_->setMask(mask);
}

// ---- Selection -------------------------------------------------------------------------------

void NQVSegmentedControl::setSelectedSegmentIndex(std::int64_t index) { setSelectedSegmentIndex(index, false, false); }

void NQVSegmentedControl::setSelectedSegmentIndex(std::int64_t index, bool animated) {
    setSelectedSegmentIndex(index, animated, false);
}

// Stores the index and asks for a redraw, then moves the indicators. The none index detaches every
// indicator and sends no notification.
void NQVSegmentedControl::setSelectedSegmentIndex(std::int64_t index, bool animated, bool notify) {
    selectedSegmentIndex_ = index;
    setNeedsDisplay();
    if (index == NQVSegmentIndexNone) {
        for (const auto& layer : {arrowLayer_, stripLayer_, boxLayer_}) layer->removeFromSuperlayer();
        return;
    }
    // The strip scrolls to the selection whether or not the change is animated.
    scrollToSelectedSegmentIndex();
    Layer& strip = scrollView_->layer();
    if (animated) {
        if (selectionStyle_ == NQVSelectionStyle::NQVSelectionStyleArrow) {
            // An indicator not yet attached has no frame to animate from. It is attached, and the
            // call repeats without animation and with notification on, whatever notify was.
            if (!arrowLayer_->superlayer()) {
                strip.addSublayer(arrowLayer_);
                setSelectedSegmentIndex(index, false, true);
                return;
            }
        } else if (!stripLayer_->superlayer()) {
            strip.addSublayer(stripLayer_);
            if (selectionStyle_ == NQVSelectionStyle::NQVSelectionStyleBox && !boxLayer_->superlayer()) {
                strip.insertSublayer(boxLayer_, 0);
            }
            setSelectedSegmentIndex(index, false, true);
            return;
        }
        // An animated change notifies before its animation starts; an unanimated one notifies
        // after its frames are set.
        if (notify) notifyForSegmentChangeToIndex(index);
        // Clearing the disabled actions lets the frame changes inside the transaction animate,
        // linearly over 0.15 seconds.
        for (const auto& layer : {arrowLayer_, stripLayer_, boxLayer_}) layer->setDisabledActions({});
        Transaction::begin();
        Transaction::setAnimationDuration(static_cast<float>(0.15));
        Transaction::setAnimationTimingFunction("linear");
        setArrowFrame();
        stripLayer_->setFrame(frameForSelectionIndicator());
        boxLayer_->setFrame(frameForFillerSelectionIndicator());
        Transaction::commit();
        return;
    }
    // Disabling the position and bounds actions makes the frames jump without implicit animation.
    for (const auto& layer : {arrowLayer_, stripLayer_, boxLayer_}) layer->setDisabledActions({"position", "bounds"});
    setArrowFrame();
    stripLayer_->setFrame(frameForSelectionIndicator());
    boxLayer_->setFrame(frameForFillerSelectionIndicator());
    if (notify) notifyForSegmentChangeToIndex(index);
}

void NQVSegmentedControl::notifyForSegmentChangeToIndex(std::int64_t index) {
    // The control action is sent only while the control has a superview; the callback runs either
    // way.
    if (superview()) sendControlActions(*this, ControlEvent::kValueChanged);
    // A copy: the owner may replace the callback while it runs.
    if (auto block = indexChangeBlock_) block(index);
}

// Replaces the left-margin inset set in commonInit with the given inset.
void NQVSegmentedControl::placeFittingContent(const EdgeInsets& inset) {
    scrollView_->setContentInset(inset);
    // Content that fits does not scroll: it rests at the start of its inset, which places it.
    scrollView_->setContentOffset(Point(-inset.left, 0));
}

// Centres the selected segment by scrolling to its rect widened by the offset on both sides.
// Example: width 320, equal width 100, index 3: offset 110, target x = 300 − 110 = 190, width 320.
void NQVSegmentedControl::scrollToSelectedSegmentIndex() {
    const double width = bounds().width(), height = bounds().height();
    const double content = totalSegmentedControlWidth();
    scrollView_->setContentSize(Size{content, height});
    // Content that fits is not scrolled but placed by alignment through insets. Example: width
    // 320, content 200 and right alignment give a left inset of 120.
    if (content > 0 && width >= content) {
        const double spare = width - content;
        switch (alignment_) {
            case NQVSegmentAlignment::NQVSegmentAlignmentLeft: placeFittingContent(EdgeInsets{0, 0, 0, spare}); break;
            case NQVSegmentAlignment::NQVSegmentAlignmentRight: placeFittingContent(EdgeInsets{0, spare, 0, 0}); break;
            case NQVSegmentAlignment::NQVSegmentAlignmentCenter:
                placeFittingContent(EdgeInsets{0, spare / 2, 0, spare / 2});
                break;
        }
        return;
    }
    Rect target;
    double offset = 0;
    if (segmentWidthStyle_ == NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual) {
        target = Rect(segmentWidth_ * static_cast<double>(selectedSegmentIndex_), 0, segmentWidth_, height);
        offset = width / 2 - segmentWidth_ / 2;
    } else {
        const std::size_t selected = selectedIndexForLookup();
        target = Rect(before(selected), 0, fitted(selected), height);
        offset = width / 2 - fitted(selected) / 2;
    }
    // The first segment is never shifted, so the left inset is not revealed.
    if (target.origin.x != 0) target.origin.x -= offset;
    target.size.width += 2 * offset;
    scrollView_->scrollRectToVisible(target, Animated::Yes);
}

// ---- Touches -----------------------------------------------------------------------------------

void NQVSegmentedControl::endTracking(const Touch& touch) {
    // Selects the segment under the lifted touch. A touch that ends outside the bounds does
    // nothing, and the x is moved into content coordinates by adding the strip's offset.
    const Point point = touch.locationInView(this);
    if (!bounds().containsPoint(point)) return;
    const double x = point.x + scrollView_->contentOffset().x;
    std::int64_t index = 0;
    if (segmentWidthStyle_ == NQVSegmentWidthStyle::NQVSegmentWidthStyleEqual) {
        if (segmentWidth_ <= 0) return;
        // Counts the whole slots before x. Example: x 250 with width 100 gives index 2.
        index = static_cast<std::int64_t>(std::trunc(x / segmentWidth_));
    } else {
        // Subtracts widths until the remainder reaches 0, so a point exactly on a boundary belongs
        // to the left segment. Example: widths 40, 60 and 50 with x 90 leave 50 and then −10,
        // stopping at index 1.
        double remainder = x;
        bool stopped = false;
        for (float width : segmentWidthsArray_) {
            remainder -= width;
            if (remainder <= 0) {
                stopped = true;
                break;
            }
            ++index;
        }
        // Past all the widths, the index equals the count, which the check below rejects.
        if (!stopped) index = static_cast<std::int64_t>(segmentWidthsArray_.size());
    }
    std::size_t count = 0;
    // Only an images-only control counts images; images-and-titles counts titles.
    if (type_ == NQVSegmentContent::NQVSegmentContentImages) {
        count = sectionImages_.size();
    } else {
        count = sectionTitles_.size();
    }
    // Compared unsigned, so a position before the first segment by a whole width never selects.
    if (index != selectedSegmentIndex_ && static_cast<std::uint64_t>(index) < count && touchEnabled_) {
        // Tapping the segment that is already selected does nothing, and a touch selection always
        // notifies.
        setSelectedSegmentIndex(index, shouldAnimateUserSelection_, true);
    }
}

// Adds the selected index to the control's description fields.
void NQVSegmentedControl::describeFields(std::vector<std::string>& fields) const {
    Control::describeFields(fields);
    fields.push_back(fmt::format("selectedSegmentIndex={}", selectedSegmentIndex_));
}

}  // namespace nqv
