/*
 * Tests the helpers that tie a view's width and height to the ratio of an image asset's size, here
 * 768 × 308. The height-based helper makes the width follow the height, and the width-based one
 * does the reverse. Both add and activate a required constraint on the view itself and turn off
 * autoresizing translation. Both pass a given relation through. With no asset they return null and
 * leave the view untouched.
 */
#include "Classes/Views/UIView+ImageAsset.hpp"

#include <gtest/gtest.h>

#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

std::shared_ptr<const ImageAsset> seasonAsset() {
    return ImageAsset::imageAssetWithIdentifier("SEASON_768x308", "SEASON", {768, 308}, std::nullopt, std::nullopt);
}

// A view in a large root, its top-left corner pinned, ready for one fixed dimension.
struct Tree {
    std::shared_ptr<View> root = std::make_shared<View>(Rect(0, 0, 2000, 2000));
    std::shared_ptr<View> view = std::make_shared<View>();
    // Pinning the top and left leaves only the size free, so one fixed dimension plus the ratio
    // settles the frame.
    Tree() {
        root->addSubview(view);
        pinEdgeToSuperviewEdge(*view, Edge::Left);
        pinEdgeToSuperviewEdge(*view, Edge::Top);
    }
};

TEST(UIViewImageAssetTests, HeightBasedRatioMakesTheWidthFollowTheHeight) {
    Tree tree;
    setDimension(*tree.view, Dimension::Height, 154);
    // Width = height × 768 / 308, so a height of 154 gives 154 × 768 / 308 = 384 after layout.
    auto constraint = autoHeightBasedAspectRatioForAsset(*tree.view, seasonAsset());

    ASSERT_TRUE(constraint);
    EXPECT_TRUE(constraint->isActive());
    EXPECT_EQ(constraint->firstItem(), tree.view.get());
    EXPECT_EQ(constraint->secondItem(), tree.view.get());
    EXPECT_EQ(constraint->firstAttribute(), LayoutAttribute::Width);
    EXPECT_EQ(constraint->secondAttribute(), LayoutAttribute::Height);
    EXPECT_EQ(constraint->relation(), LayoutRelation::Equal);
    EXPECT_DOUBLE_EQ(constraint->multiplier(), 768.0 / 308.0);
    EXPECT_EQ(constraint->constant(), 0);
    EXPECT_EQ(constraint->priority(), LayoutPriority::kRequired);
    EXPECT_FALSE(tree.view->translatesAutoresizingMaskIntoConstraints());

    tree.root->layoutIfNeeded();
    EXPECT_NEAR(tree.view->frame().size.width, 384, 1e-6);
}

TEST(UIViewImageAssetTests, WidthBasedRatioMakesTheHeightFollowTheWidth) {
    Tree tree;
    setDimension(*tree.view, Dimension::Width, 384);
    // Height = width × 308 / 768, so a width of 384 gives 384 × 308 / 768 = 154.
    auto constraint = autoWidthBasedAspectRatioForAsset(*tree.view, seasonAsset());

    ASSERT_TRUE(constraint);
    EXPECT_EQ(constraint->firstAttribute(), LayoutAttribute::Height);
    EXPECT_EQ(constraint->secondAttribute(), LayoutAttribute::Width);
    EXPECT_DOUBLE_EQ(constraint->multiplier(), 308.0 / 768.0);

    tree.root->layoutIfNeeded();
    EXPECT_NEAR(tree.view->frame().size.height, 154, 1e-6);
}

TEST(UIViewImageAssetTests, TheRelationIsPassedThrough) {
    for (LayoutRelation relation : {LayoutRelation::LessOrEqual, LayoutRelation::GreaterOrEqual}) {
        // A bare view with no superview is enough here, because only the returned constraint's
        // relation is checked.
        View view;
        EXPECT_EQ(autoHeightBasedAspectRatioForAsset(view, seasonAsset(), relation)->relation(), relation);
        EXPECT_EQ(autoWidthBasedAspectRatioForAsset(view, seasonAsset(), relation)->relation(), relation);
    }
}

TEST(UIViewImageAssetTests, AMissingAssetMakesNoConstraint) {
    View view;
    EXPECT_EQ(autoHeightBasedAspectRatioForAsset(view, nullptr), nullptr);
    EXPECT_EQ(autoWidthBasedAspectRatioForAsset(view, nullptr, LayoutRelation::GreaterOrEqual), nullptr);
    EXPECT_TRUE(view.constraints().empty());
    // With a null asset the view keeps autoresizing translation on, so nothing about it changed.
    EXPECT_TRUE(view.translatesAutoresizingMaskIntoConstraints());
}

}  // namespace
}  // namespace nqv
