/*
 * Builds what the phone and tablet player layouts share: a dimming underlay inserted below a given
 * view, a top and bottom bar inside it, and the constraints that place the caption underlay, the
 * controls layer, the close button, the titles and the route button. The helpers that pin to
 * superview edges need their views already added, so makeBars and the insertions come before
 * pinBars, pinBetweenBars and placeCommon.
 */
#include "Classes/ViewControllers/WEVVideoViewControllerLayout.hpp"

#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv::video_layout {

namespace ui = platform::ui;

ui::Color dimColor() { return ui::Color::rgba(0, 0, 0, 0.7); }

// Inserting below the sibling puts the underlay behind it, so the dimming sits under the controls
// rather than over them.
std::shared_ptr<ui::View> insertUnderlay(ui::View& root, const ui::View& sibling) {
    auto underlay = ui::makeAutoLayoutView<ui::View>();
    root.insertSubviewBelow(underlay, &sibling);
    return underlay;
}

// Both bars get the same dim colour but no constraints yet; pinBars must run before they have a
// place.
Bars makeBars(ui::View& underlay) {
    Bars bars{ui::makeAutoLayoutView<ui::View>(), ui::makeAutoLayoutView<ui::View>()};
    bars.top->setBackgroundColor(dimColor());
    bars.bottom->setBackgroundColor(dimColor());
    underlay.addSubview(bars.top);
    underlay.addSubview(bars.bottom);
    return bars;
}

// Each bar takes three superview edges and a fixed height: the top bar leaves its bottom free, the
// bottom bar its top, so the middle of the underlay stays undimmed.
void pinBars(const Bars& bars) {
    ui::pinEdgesToSuperviewEdgesExcluding(*bars.top, {}, ui::Edge::Bottom);
    ui::setDimension(*bars.top, ui::Dimension::Height, NQVLayout::playerTopControlsHeight());
    ui::pinEdgesToSuperviewEdgesExcluding(*bars.bottom, {}, ui::Edge::Top);
    ui::setDimension(*bars.bottom, ui::Dimension::Height, NQVLayout::playerBottomControlsHeight());
}

void pinBetweenBars(ui::View& view, const Bars& bars) {
    ui::pinEdgeToSuperviewEdge(view, ui::Edge::Left);
    ui::pinEdgeToSuperviewEdge(view, ui::Edge::Right);
    ui::pinEdge(view, ui::Edge::Top, ui::Edge::Bottom, *bars.top);
    ui::pinEdge(view, ui::Edge::Bottom, ui::Edge::Top, *bars.bottom);
}

void placeCommon(ui::View& root, ui::View& controlsLayer, ui::View& closeButton, NQVLabel& primaryTitle,
                 NQVLabel& secondaryTitle, ui::View& airPlayButton) {
    // Matching the root's height and width at its leading and top edges makes the controls layer
    // cover the root exactly.
    ui::matchDimension(controlsLayer, ui::Dimension::Height, ui::Dimension::Height, root);
    ui::matchDimension(controlsLayer, ui::Dimension::Width, ui::Dimension::Width, root);
    ui::pinEdgeToSuperviewEdge(controlsLayer, ui::Edge::Leading);
    ui::pinEdgeToSuperviewEdge(controlsLayer, ui::Edge::Top);

    // The close button gets no top of its own: it is 44 by 44 points at the layer's left edge and
    // centred vertically on the primary title.
    ui::setDimensionsToSize(closeButton, ui::Size{44, 44});
    ui::pinEdge(closeButton, ui::Edge::Left, ui::Edge::Left, controlsLayer);
    ui::alignAxis(closeButton, ui::Axis::Horizontal, primaryTitle);

    ui::pinEdge(primaryTitle, ui::Edge::Top, ui::Edge::Top, controlsLayer, NQVLayout::playerTitleMarginTop());
    ui::pinEdge(primaryTitle, ui::Edge::Left, ui::Edge::Right, closeButton);
    // Sharing the primary's last baseline lines up the two titles even when their fonts differ;
    // the secondary sits 8 points to the right.
    ui::alignAxis(secondaryTitle, ui::Axis::LastBaseline, primaryTitle);
    ui::pinEdge(secondaryTitle, ui::Edge::Left, ui::Edge::Right, primaryTitle, 8);

    ui::centerInSuperview(airPlayButton);
}

}  // namespace nqv::video_layout
