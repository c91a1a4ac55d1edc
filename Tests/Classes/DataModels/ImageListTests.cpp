// Image lists: the kind tables of both device classes, building from records (placeholders,
// unknown kinds, derived sizes), the choices by kind, type, width, height and size, merging.

#include <gtest/gtest.h>

#include "Classes/DataModels/ImageList.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;
using testing::imageRecord;
using testing::recordList;
using testing::ScopedDevice;

// Absent identifiers show as "(absent)"; a list with no images gives an empty vector, the same as
// an empty list, so tests check images() separately when that matters.
std::vector<std::string> identifiersOf(const ImageList& list) {
    std::vector<std::string> identifiers;
    if (list.images()) {
        for (const auto& asset : *list.images()) identifiers.push_back(asset->identifier().value_or("(absent)"));
    }
    return identifiers;
}

// Builds an asset without a template; it gets an address only when one is passed.
std::shared_ptr<const ImageAsset> asset(const std::string& identifier, const std::string& type, double width, double height,
                                        std::optional<std::string> address = std::nullopt) {
    std::optional<platform::URL> url;
    if (address) url = platform::URL::fromString(*address);
    return ImageAsset::imageAssetWithIdentifier(identifier, type, {width, height}, url, std::nullopt);
}

// Each device class has its own kind table: 11 entries on the phone, 13 on the tablet, none for an
// unspecified device; the master list mirrors the table.
TEST(ImageList, KindTablesFollowTheDeviceClass) {
    {
        // ScopedDevice sets the device class for the enclosing braces only.
        ScopedDevice phone(UserInterfaceIdiom::Phone);
        ASSERT_TRUE(ImageList::getImageTypeLookup());
        EXPECT_EQ(ImageList::getImageTypeLookup()->size(), 11u);
        EXPECT_EQ(ImageList::masterList()->images()->size(), 11u);
        // A table entry gives kind and size but no address.
        auto stage = ImageList::templateAssetFromId("IPHONE_STAGE_V4");
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->type(), "STAGE");
        EXPECT_EQ(stage->size(), (platform::ui::Size{600, 338}));
        EXPECT_FALSE(stage->url());
        platform::ScopedLogCapture log;
        // An id that is not in the current table returns nothing and logs "Missing image for" with
        // the id.
        EXPECT_FALSE(ImageList::templateAssetFromId("DETAILS_768x432"));
        EXPECT_TRUE(log.contains("Missing image for DETAILS_768x432"));
        EXPECT_FALSE(ImageList::masterList()->assetOfType("HOME"));
    }
    {
        ScopedDevice tablet(UserInterfaceIdiom::Pad);
        EXPECT_EQ(ImageList::getImageTypeLookup()->size(), 13u);
        auto master = ImageList::masterList();
        EXPECT_EQ(master->images()->size(), 13u);
        EXPECT_EQ(master->assetOfType("HOME")->size(), (platform::ui::Size{430, 242}));
        EXPECT_EQ(master->assetOfType("SEASON")->identifier(), "SEASON_768x308");
        EXPECT_EQ(master->assetWithIdentifier("DETAILS_1920x1080")->size(), (platform::ui::Size{1920, 1080}));
        EXPECT_FALSE(ImageList::templateAssetFromId("SEASON_640x420"));
        EXPECT_FALSE(ImageList::templateAssetFromId("THUMB_145x81"));
    }
    {
        ScopedDevice neither(UserInterfaceIdiom::Unspecified);
        // Without a table the master list is empty and every id lookup logs as missing.
        EXPECT_FALSE(ImageList::getImageTypeLookup());
        EXPECT_TRUE(ImageList::masterList()->isEmpty());
        platform::ScopedLogCapture log;
        EXPECT_FALSE(ImageList::templateAssetFromId("SERIES_300x169"));
        EXPECT_TRUE(log.contains("Missing image for SERIES_300x169"));
    }
    // No id at all returns nothing and logs nothing.
    platform::ScopedLogCapture log;
    EXPECT_FALSE(ImageList::templateAssetFromId(std::nullopt));
    EXPECT_TRUE(log.lines().empty());
}

// On the phone an unknown kind is dropped with a log line, and a DETAILS record is followed by
// four derived detail sizes in a fixed order.
TEST(ImageList, PhoneDropsUnknownKindsAndDerivesDetailSizes) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    platform::ScopedLogCapture log;
    auto list = ImageList::initWithImageResponses(
        recordList<QXImageResponse>({imageRecord("DETAILS_640x360", "http://img.example/a/640x360/pic.jpg"),
                                     imageRecord("SERIES_354x199", "http://img.example/s.jpg")}));
    ASSERT_TRUE(list);
    EXPECT_TRUE(log.contains("Missing image for SERIES_354x199"));
    EXPECT_EQ(identifiersOf(*list), (std::vector<std::string>{"DETAILS_640x360", "DETAILS_1920x1080", "DETAILS_768x432",
                                                              "DETAILS_1280x720", "DETAILS_1600x900"}));
    auto derived = list->images()->at(1);
    EXPECT_EQ(derived->size(), (platform::ui::Size{1920, 1080}));
    EXPECT_EQ(derived->type(), "DETAILS");
    // The derived address replaces the size segment of the source address: .../a/640x360/pic.jpg
    // becomes .../a/1920x1080/pic.jpg.
    EXPECT_EQ(derived->url()->absoluteString(), "http://img.example/a/1920x1080/pic.jpg");
    EXPECT_EQ(list->images()->at(4)->url()->absoluteString(), "http://img.example/a/1600x900/pic.jpg");
}

// On the tablet the service's three records come first in their own order, then the derived
// details and series.
TEST(ImageList, TabletDerivesFromTheLargerDetailsAndSeries) {
    ScopedDevice tablet(UserInterfaceIdiom::Pad);
    auto list = ImageList::initWithImageResponses(recordList<QXImageResponse>(
        {imageRecord("DETAILS_640x360", "http://img.example/d640.jpg"), imageRecord("DETAILS_768x432", "http://img.example/768x432.jpg"),
         imageRecord("SERIES_354x199", "http://img.example/354x199.jpg")}));
    EXPECT_EQ(identifiersOf(*list),
              (std::vector<std::string>{"DETAILS_640x360", "DETAILS_768x432", "SERIES_354x199", "DETAILS_1920x1080",
                                        "DETAILS_640x360", "DETAILS_320x180", "DETAILS_1280x720", "DETAILS_1600x900",
                                        "SERIES_600x338", "SERIES_300x169"}));
    // Lookups by kind find the service's asset before a derived one of the same kind.
    EXPECT_EQ(list->assetWithIdentifier("DETAILS_640x360")->url()->absoluteString(), "http://img.example/d640.jpg");
    // Derived from the 354x199 series address, whose size segment becomes 300x169.
    EXPECT_EQ(list->assetWithIdentifier("SERIES_300x169")->url()->absoluteString(), "http://img.example/300x169.jpg");
    // A derived address spells its own size.
    EXPECT_EQ(list->images()->at(5)->url()->absoluteString(), "http://img.example/320x180.jpg");
}

// All three are dropped without a log line: a placeholder address, a record without an address,
// and a video record in an image list.
TEST(ImageList, SkipsPlaceholdersAndRecordsWithoutAddress) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    platform::ScopedLogCapture log;
    auto other = testing::makeRecord<QXVideoResponse>();
    other->mediaSubType = "THUMB_145x81";
    other->resourceUrl = platform::URL::fromString("http://img.example/video.jpg");
    auto list = ImageList::initWithImageResponses(
        recordList<QXImageResponse>({imageRecord("THUMB_145x81", "http://img.example/x.default.jpg"),
                                     imageRecord("THUMB_290x162", std::nullopt), other}));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isEmpty());
    // When nothing is kept the images are absent, not an empty list.
    EXPECT_FALSE(list->images());
    EXPECT_FALSE(list->assetOfType("THUMB"));
    EXPECT_FALSE(list->assetOfDesiredSize({100, 100}));
    EXPECT_TRUE(log.lines().empty());

    // No record list gives no list at all, but an empty record list gives an empty one.
    EXPECT_FALSE(ImageList::initWithImageResponses(std::nullopt));
    auto empty = ImageList::initWithImageResponses(ImageList::ImageResponses{});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

// A single record takes its kind string as identifier, the part before the size as type, and its
// size from the table.
TEST(ImageList, ImageRecordTakesTheTableSize) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    auto record = imageRecord("SEASON_320x210", "http://img.example/season.jpg");
    auto made = ImageAsset::initWithImageResponse(*record);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->identifier(), "SEASON_320x210");
    EXPECT_EQ(made->type(), "SEASON");
    EXPECT_EQ(made->size(), (platform::ui::Size{320, 210}));
    EXPECT_EQ(made->url()->absoluteString(), "http://img.example/season.jpg");
}

// Choice by type and width takes the narrowest asset of the type at least as wide as asked, or the
// widest when none is: 700 gives 768, 1300 gives 1920, 2000 gives 1920.
TEST(ImageList, ChoiceByTypeAndWidth) {
    auto list = ImageList::imageListWithImages(ImageList::Images{
        asset("DETAILS_1280x720", "DETAILS", 1280, 720), asset("THUMB_145x81", "THUMB", 145, 81),
        asset("DETAILS_640x360", "DETAILS", 640, 360), asset("DETAILS_768x432", "DETAILS", 768, 432, "http://a/1"),
        asset("DETAILS_1920x1080", "DETAILS", 1920, 1080), asset("DETAILS_768x432", "DETAILS", 768, 432, "http://a/2")});
    struct Case {
        double width;
        double chosen;
    };
    const Case cases[] = {{700, 768}, {768, 768}, {2000, 1920}, {300, 640}, {1300, 1920}, {640, 640}};
    for (const auto& [width, chosen] : cases) {
        auto found = list->assetOfType("DETAILS", DesiredWidth{width});
        ASSERT_TRUE(found) << width;
        EXPECT_EQ(found->size().width, chosen) << width;
    }
    EXPECT_EQ(list->assetOfType("DETAILS", DesiredWidth{768})->url()->absoluteString(), "http://a/1");
    EXPECT_FALSE(list->assetOfType("STAGE", DesiredWidth{768}));
    EXPECT_FALSE(list->assetOfType(std::nullopt, DesiredWidth{768}));
    // Heights work the same way: 400 gives 432; the thumbnail at 81 is the only one of its type,
    // so it is returned anyway.
    EXPECT_EQ(list->assetOfType("DETAILS", DesiredHeight{400})->size().height, 432);
    EXPECT_EQ(list->assetOfType("THUMB", DesiredHeight{400})->identifier(), "THUMB_145x81");

    // Over all types: 100 wide gives the narrowest, the thumbnail.
    EXPECT_EQ(list->assetOfDesiredWidth(100)->identifier(), "THUMB_145x81");
    // Across all types 700 wide gives the 768 asset, and a height of 2000, beyond every asset,
    // gives the tallest, 1080.
    EXPECT_EQ(list->assetOfDesiredWidth(700)->size().width, 768);
    EXPECT_EQ(list->assetOfDesiredHeight(2000)->size().height, 1080);
    EXPECT_EQ(list->assetOfType("THUMB")->identifier(), "THUMB_145x81");
}

TEST(ImageList, ChoiceByTypeCutsTheCandidatesAtTheFirstExactMatch) {
    // The wider asset after the exact match is never a candidate.
    auto list = ImageList::imageListWithImages(ImageList::Images{asset("A", "DETAILS", 640, 360),
                                                                 asset("B", "DETAILS", 1280, 720)});
    // 640 is an exact match for A, so B is never considered; 700 has no exact match, so B at 1280
    // is chosen.
    EXPECT_EQ(list->assetOfType("DETAILS", DesiredWidth{640})->identifier(), "A");
    EXPECT_EQ(list->assetOfType("DETAILS", DesiredWidth{700})->identifier(), "B");
}

// By desired size a copy is returned with the asked size but the source's address and identifier;
// the stored asset keeps 640x360.
TEST(ImageList, ChoiceByDesiredSize) {
    auto single = ImageList::imageListWithImages(ImageList::Images{asset("DETAILS_640x360", "DETAILS", 640, 360, "http://a/p.jpg")});
    auto copy = single->assetOfDesiredSize({300, 100});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->size(), (platform::ui::Size{300, 100}));
    EXPECT_EQ(copy->url()->absoluteString(), "http://a/p.jpg");
    EXPECT_EQ(copy->identifier(), "DETAILS_640x360");
    EXPECT_EQ(single->images()->front()->size(), (platform::ui::Size{640, 360}));

    auto two = ImageList::imageListWithImages(ImageList::Images{asset("S", "SERIES", 300, 169), asset("D", "DETAILS", 640, 360)});
    // At 500 wide the 300-wide series asset falls short and D at 640 is taken; at 200 wide S is
    // enough.
    EXPECT_EQ(two->assetOfDesiredSize({500, 5000})->identifier(), "D");
    EXPECT_EQ(two->assetOfDesiredSize({200, 5000})->identifier(), "S");
}

// The merged list puts the argument's images before the receiver's, giving b then a; merging
// nothing, or a list without images, returns the receiver itself.
TEST(ImageList, MergingAndFiltering) {
    auto a = ImageList::imageListWithImages(ImageList::Images{asset("a", "THUMB", 1, 1)});
    auto b = ImageList::imageListWithImages(ImageList::Images{asset("b", "DETAILS", 2, 2)});
    auto merged = a->imageListByMergingImageList(b);
    EXPECT_EQ(identifiersOf(*merged), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(a->imageListByMergingImageList(nullptr), a);
    EXPECT_EQ(a->imageListByMergingImageList(ImageList::imageListWithImages(std::nullopt)), a);
    EXPECT_EQ(identifiersOf(*merged->filteredByType("DETAILS")), std::vector<std::string>{"b"});
    EXPECT_TRUE(merged->filteredByType("STAGE")->isEmpty());
}

// A template's query is replaced by size and jpeg format, its fragment kept, and the size
// truncated: 300.7 by 169.2 becomes size=300x169.
TEST(ImageAsset, AddressFromTheTemplate) {
    auto templated = ImageAsset::imageAssetWithIdentifier("SERIES_300x169", "SERIES", {300.7, 169.2}, std::nullopt,
                                                          "http://img.example/pic?width=1&q=2#top");
    EXPECT_EQ(templated->url()->absoluteString(), "http://img.example/pic?size=300x169&format=jpeg#top");
    // A stored address takes precedence over the template.
    auto stored = ImageAsset::imageAssetWithIdentifier("SERIES_300x169", "SERIES", {300, 169},
                                                       platform::URL::fromString("http://img.example/stored.jpg"),
                                                       "http://img.example/pic");
    EXPECT_EQ(stored->url()->absoluteString(), "http://img.example/stored.jpg");
    // With neither address nor template, or a template that is not a URL, the asset has no
    // address.
    EXPECT_FALSE(ImageAsset::imageAssetWithIdentifier("X", "SERIES", {1, 1}, std::nullopt, std::nullopt)->url());
    EXPECT_FALSE(ImageAsset::imageAssetWithIdentifier("X", "SERIES", {1, 1}, std::nullopt, "not a url")->url());
    // The template is carried along by copies.
    EXPECT_EQ(templated->copyWithSize({600, 338})->url()->absoluteString(),
              "http://img.example/pic?size=600x338&format=jpeg#top");
    // The description prints the unrounded size beside the truncated one in the address.
    EXPECT_NE(templated->description().find("type=SERIES size={300.7, 169.2} url=http://img.example/pic?size=300x169"),
              std::string::npos)
        << templated->description();
}

// Lists built from the same records are equal with equal hashes, and an archive survives a round
// trip through JSON text with its derived addresses.
TEST(ImageList, EqualityHashAndArchive) {
    ScopedDevice tablet(UserInterfaceIdiom::Pad);
    auto records = recordList<QXImageResponse>({imageRecord("DETAILS_768x432", "http://img.example/768x432.jpg")});
    auto first = ImageList::initWithImageResponses(records);
    auto second = ImageList::initWithImageResponses(records);
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(first->hash(), second->hash());
    // Filtering to DETAILS and then merging in x adds an image, so the result differs from the
    // original.
    EXPECT_FALSE(first->isEqual(*first->filteredByType("DETAILS")->imageListByMergingImageList(
        ImageList::imageListWithImages(ImageList::Images{asset("x", "DETAILS", 1, 1)}))));

    auto restored = ImageList::unarchive(nlohmann::json::parse(first->archive().dump()));
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->isEqual(*first));
    EXPECT_EQ(restored->images()->at(1)->url()->absoluteString(), "http://img.example/1920x1080.jpg");
    // copyModel gives a distinct object that is still equal to the original.
    auto copy = copyModel(*first);
    EXPECT_NE(copy.get(), first.get());
    EXPECT_TRUE(copy->isEqual(*first));
}

}  // namespace
}  // namespace nqv
