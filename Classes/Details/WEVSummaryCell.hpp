#pragma once
// The synopsis block of a details page (a plain view despite its name): a non-scrolling,
// non-editable text view in the Book face with 5 points between lines. On a phone, given an asset
// model that offers two or more languages for its current video, a row above the text reads
// "PLAYS IN: ENGLISH" and opens the option list to switch the asset model's language. The row
// follows the asset model's current video whoever changes it. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Classes/Details/WEVSummaryViewModel.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Font.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/TextView.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

class NQVLabel;
class VideoAssetViewModel;
class WEVListSelectionViewController;

inline constexpr const char* kStyleNameSummary = "summary";

class WEVSummaryCell : public platform::ui::View {
public:
    WEVSummaryCell();
    std::string className() const override { return "WEVSummaryCell"; }

    const std::shared_ptr<WEVSummaryViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<WEVSummaryViewModel> viewModel);
    const std::shared_ptr<VideoAssetViewModel>& videoAssetViewModel() const { return videoAssetViewModel_; }
    void setVideoAssetViewModel(std::shared_ptr<VideoAssetViewModel> model);

    static platform::ui::AttributedString attributedStringForSummaryText(const std::string& text,
                                                                         const std::optional<platform::ui::Font>& font);

    void languageSelectorTapped();
    void didSelectedLanguage(const std::string& displayName);

    const std::shared_ptr<platform::ui::TextView>& summary() const { return summary_; }
    const std::shared_ptr<platform::ui::View>& languageSelectionTapView() const { return languageSelectionTapView_; }
    const std::shared_ptr<NQVLabel>& currentLanguageLabel() const { return currentLanguageLabel_; }
    const std::shared_ptr<WEVListSelectionViewController>& languageSelectionVC() const { return languageSelectionVC_; }

private:
    void buildLanguageRow();

    std::shared_ptr<WEVSummaryViewModel> viewModel_;
    std::shared_ptr<VideoAssetViewModel> videoAssetViewModel_;
    std::shared_ptr<platform::ui::TextView> summary_;
    std::shared_ptr<platform::ui::View> languageSelectionTapView_;
    std::shared_ptr<NQVLabel> currentLanguageLabel_;
    std::shared_ptr<platform::ui::ImageView> languageOptionExpandImage_;
    std::shared_ptr<WEVListSelectionViewController> languageSelectionVC_;
    platform::Subscription videoObservation_;
};

}  // namespace nqv
