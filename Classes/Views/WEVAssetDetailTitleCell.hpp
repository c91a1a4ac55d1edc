#pragma once
// The title block of a playable item's details page (a plain view despite its name): for an
// episode a series-and-season line ("Foo SN 2"), then the title ("Ep 4" in the title font, two
// spaces, the name in a lighter face of the same size; a movie's or extra's name alone), then an
// info line "running time  |  rating  |  year". The labels stack downward 8 points apart and the
// info line's bottom is the block's bottom. The details screen sets one feature, once, after it
// loaded; the labels are made then and keep that feature's texts. Parts that a reply left out
// (name, series name, running time, rating, year) show as empty text. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Font.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

inline constexpr const char* kStyleNameAssetParentTitleLabel = "parentTitleLabel";
inline constexpr const char* kStyleNameAssetTitleLabel = "assetTitleLabel";
inline constexpr const char* kStyleNameAssetAdditionalInfoLabel = "additionalInfoLabel";

class WEVAssetDetailTitleCell : public platform::ui::View {
public:
    WEVAssetDetailTitleCell() = default;
    explicit WEVAssetDetailTitleCell(const platform::ui::Rect& frame) : View(frame) {}

    std::string className() const override { return "WEVAssetDetailTitleCell"; }

    // Stores both and builds the labels; a feature is required (a precondition).
    void setFeature(std::shared_ptr<const FeatureDataModel> feature, std::shared_ptr<const FeatureDataModel> parentFeature);
    void updateFields();

    // The series-and-season line of an episode; none for any other feature.
    std::optional<std::string> parentFeatureTitle() const;
    static std::string seasonTitleForEpisode(const EpisodeDataModel& episode);
    // The title with its fonts, from the block's own feature; a font is required (a precondition).
    platform::ui::AttributedString attributedStringTitleForFeature(const std::shared_ptr<const FeatureDataModel>& feature,
                                                                   const std::shared_ptr<const FeatureDataModel>& parent,
                                                                   const std::optional<platform::ui::Font>& font) const;
    // "running time  |  rating  |  year".
    static std::string additionalInfoText(const FeatureDataModel& feature);
    // The lighter face beside a title face, at the same size.
    static std::string lighterFaceName(const std::string& faceName);

    // Made on first use.
    const std::shared_ptr<NQVLabel>& titleView();
    // None without a parent title.
    const std::shared_ptr<NQVLabel>& parentTitleView();
    const std::shared_ptr<NQVLabel>& additionalInfoView();
    void setTitleView(std::shared_ptr<NQVLabel> view) { titleView_ = std::move(view); }
    void setParentTitleView(std::shared_ptr<NQVLabel> view) { parentTitleView_ = std::move(view); }
    void setAdditionalInfoView(std::shared_ptr<NQVLabel> view) { additionalInfoView_ = std::move(view); }

    const std::shared_ptr<const FeatureDataModel>& feature() const { return feature_; }
    void setFeature(std::shared_ptr<const FeatureDataModel> feature) { feature_ = std::move(feature); }
    const std::shared_ptr<const FeatureDataModel>& parentFeature() const { return parentFeature_; }
    void setParentFeature(std::shared_ptr<const FeatureDataModel> parent) { parentFeature_ = std::move(parent); }

private:
    std::shared_ptr<const FeatureDataModel> feature_;
    std::shared_ptr<const FeatureDataModel> parentFeature_;
    std::shared_ptr<NQVLabel> parentTitleView_;
    std::shared_ptr<NQVLabel> titleView_;
    std::shared_ptr<NQVLabel> additionalInfoView_;
};

}  // namespace nqv
