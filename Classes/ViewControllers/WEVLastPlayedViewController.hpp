#pragma once
// The "Last Played" strip: a 100-point band with the thumbnail, the caption "Last Played" and the
// programme's title and subtitle; it collapses to no height while there is nothing to show (signed
// out, nothing played, a failed load). It asks again when its view is built, on every appearance
// and on every change of the signed-in flag; a new request withdraws the one before. A tap plays
// the programme as a last-played play.
//
// Main thread only. The strip owns its labels, the thumbnail, the height constraint, the entry and
// the handle of its latest request; the signed-in observation holds the strip weakly.

#include <memory>
#include <optional>

#include "Classes/AggregateCells/LastPlayedViewModel.hpp"
#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"

namespace nqv {

class WEVLastPlayedViewController : public WEVMenuItemViewController {
public:
    static constexpr double kFullHeight = 100.0;

    ~WEVLastPlayedViewController() override;
    std::string className() const override { return "WEVLastPlayedViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void fetchLastPlayed();
    void updateForLastPlayed();
    void updateForNoLastPlayed();
    void configureImageView();
    void tapped();

    const LastPlayedViewModelPtr& lastPlayed() const { return lastPlayed_; }
    double shownHeight() const { return viewHeightConstraint_ ? viewHeightConstraint_->constant() : kFullHeight; }
    const std::shared_ptr<NQVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<NQVLabel>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::ui::RemoteImageView>& imageView() const { return imageView_; }

private:
    LastPlayedViewModelPtr lastPlayed_;
    std::optional<Promise<None>> lastPlayedRequest_;
    std::shared_ptr<NQVLabel> lastPlayedLabel_;
    std::shared_ptr<NQVLabel> titleLabel_;
    std::shared_ptr<NQVLabel> subtitleLabel_;
    std::shared_ptr<platform::ui::RemoteImageView> imageView_;
    std::shared_ptr<platform::ui::LayoutConstraint> viewHeightConstraint_;
    std::shared_ptr<platform::ui::LayoutConstraint> imageAspectConstraint_;
    platform::Subscription signedInObservation_;
};

}  // namespace nqv
