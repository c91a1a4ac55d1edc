#include "Classes/ViewControllers/WEVVideoViewController.hpp"

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/Video/VideoAssetViewModel.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Label.hpp"

namespace nqv {

namespace ui = platform::ui;

std::shared_ptr<WEVVideoViewController> WEVVideoViewController::videoViewControllerForDevice(
    platform::UserInterfaceIdiom idiom) {
    if (idiom != platform::UserInterfaceIdiom::Phone && idiom != platform::UserInterfaceIdiom::Pad) {
        platform::preconditionFailure("You must supply a valid device type");
    }
    auto screen = std::make_shared<WEVVideoViewController>();
    screen->idiom_ = idiom;
    return screen;
}

void WEVVideoViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(ui::Color::black());

    std::string what = "(nothing)";
    auto playing = item();
    if (!playing && videoAssetViewModel_ && videoAssetViewModel_->assetDataModel()) {
        playing = videoAssetViewModel_->assetDataModel()->item();
    }
    if (playing) what = playing->assetURN().value_or(playing->dataType().value_or("(unknown)"));

    auto label = std::make_shared<ui::Label>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setTextColor(ui::Color::whiteColor());
    label->setNumberOfLines(0);
    label->setText(std::string(isPreview_ ? "Preview of " : "Playing ") + what);
    root.addSubview(label);
    ui::centerInSuperview(*label);

    auto close = std::make_shared<ui::Button>();
    close->setTranslatesAutoresizingMaskIntoConstraints(false);
    close->setTitle("Close");
    close->setTitleColor(ui::Color::whiteColor());
    root.addSubview(close);
    ui::pinToTopLayoutGuide(*close, topLayoutGuide(), 8);
    ui::pinEdgeToSuperviewEdge(*close, ui::Edge::Left, 16);
    std::weak_ptr<WEVVideoViewController> weak = sharedAs<WEVVideoViewController>();
    ui::addControlAction(*close, ui::ControlEvent::kTouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (auto owner = self ? self->videoDelegate() : nullptr) owner->dismissVideo();
    });
}

}  // namespace nqv
