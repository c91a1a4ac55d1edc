#pragma once
// The player's option menu: three columns of choices laid over the whole picture, "AUDIO",
// "SUBTITLES" and "CC" from left to right, each under its heading, right-aligned in a container
// centred in the menu. A tap on an option marks it (the mark is only a style class) and applies it
// at once through the playback view model; the menu stays open until a tap outside the options
// fades it out, which runs the done block once and then removes the menu.
//
// Main thread only. Holds the playback view model strongly; keeps no settings of its own (what it
// shows is read from the model when it is built).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

class FPSViewModel;
class NQVLabel;

class WEVAudioOptionsMenu : public platform::ui::View {
public:
    static constexpr double headerToItemsSpacing = 20;
    static constexpr double itemToItemSpacing = 10;
    static constexpr double headerToHeaderSpacing = 35;
    static constexpr double kMinimumButtonSize = 44;
    static constexpr double kFadeDuration = 0.2;

    // `initWithFPSViewModel:`: transparent at first, built at once. A missing model fails
    // "Invalid parameter not satisfying: viewModel".
    static std::shared_ptr<WEVAudioOptionsMenu> initWithFPSViewModel(std::shared_ptr<FPSViewModel> viewModel);

    std::string className() const override { return "WEVAudioOptionsMenu"; }

    void animateIn();
    // Runs the done block at the start of the fade and leaves its superview at its end.
    void animateOut();
    const std::function<void()>& doneBlock() const { return doneBlock_; }
    void setDoneBlock(std::function<void()> block) { doneBlock_ = std::move(block); }

    void closedCaptionOptionPressed(platform::ui::Button& sender);
    void subtitleOptionPressed(platform::ui::Button& sender);
    void audioOptionPressed(platform::ui::Button& sender);

    const std::shared_ptr<FPSViewModel>& fpsViewModel() const { return fpsViewModel_; }
    const std::shared_ptr<platform::ui::View>& menuItemView() const { return menuItemView_; }
    const std::shared_ptr<NQVLabel>& closedCaptionHeader() const { return closedCaptionHeader_; }
    const std::shared_ptr<NQVLabel>& subtitleHeader() const { return subtitleHeader_; }
    const std::shared_ptr<NQVLabel>& audioHeader() const { return audioHeader_; }
    using Options = std::vector<std::shared_ptr<platform::ui::Button>>;
    const Options& closedCaptionOptionViews() const { return closedCaptionOptionViews_; }
    const Options& subtitleOptionViews() const { return subtitleOptionViews_; }
    const Options& audioOptionViews() const { return audioOptionViews_; }

private:
    using Handler = void (WEVAudioOptionsMenu::*)(platform::ui::Button&);

    WEVAudioOptionsMenu() = default;
    void commonInit();
    std::shared_ptr<NQVLabel> createHeaderWithTitle(const std::string& title);
    void addHeaderToMenu(const std::shared_ptr<NQVLabel>& header, platform::ui::View& view);
    Options addMenuOptions(const std::vector<std::string>& options, const std::string& selected, Handler handler,
                           NQVLabel& header);
    void alignOptions(const Options& options, NQVLabel& header);
    void updateOptionLabels(const Options& options, const std::string& selected);

    std::weak_ptr<WEVAudioOptionsMenu> weakSelf_;
    std::shared_ptr<FPSViewModel> fpsViewModel_;
    std::shared_ptr<platform::ui::View> menuItemView_;
    std::shared_ptr<NQVLabel> closedCaptionHeader_;
    std::shared_ptr<NQVLabel> subtitleHeader_;
    std::shared_ptr<NQVLabel> audioHeader_;
    Options closedCaptionOptionViews_;
    Options subtitleOptionViews_;
    Options audioOptionViews_;
    std::function<void()> doneBlock_;
    bool closing_ = false;
};

}  // namespace nqv
