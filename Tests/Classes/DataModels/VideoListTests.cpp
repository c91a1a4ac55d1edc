// Video lists: media versions, choices by type and version.

#include <gtest/gtest.h>

#include "Classes/DataModels/VideoList.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

using testing::recordList;
using testing::videoRecord;

// Only the exact string "SPN" gives 1. Lower case, a trailing space, other codes, the empty string
// and absent text all give 0.
TEST(VideoAsset, MediaVersionIsOneOnlyForSPN) {
    struct Case {
        std::optional<std::string> text;
        std::int64_t version;
    };
    const Case cases[] = {{"SPN", 1}, {"spn", 0}, {"ENG", 0}, {"", 0}, {std::nullopt, 0}, {"SPN ", 0}};
    for (const auto& [text, version] : cases) {
        EXPECT_EQ(VideoAsset::convertResponseMediaVersionToEnum(text), version) << text.value_or("(absent)");
    }
}

// asset() reads ownerAssetTkey and duration() reads runtime.
TEST(VideoAsset, FieldsFromTheRecord) {
    auto record = videoRecord("V1", "HLS_HD", "SPN");
    record->ownerAssetTkey = "A1";
    record->ownerOfferingTkey = "O1";
    record->runtime = Number::integer(5400);
    auto video = VideoAsset::initWithQXVideoResponse(*record);
    EXPECT_EQ(video->identifier(), "V1");
    EXPECT_EQ(video->asset(), "A1");
    EXPECT_EQ(video->ownerOfferingTkey(), "O1");
    EXPECT_EQ(video->type(), "HLS_HD");
    EXPECT_EQ(video->mediaVersion(), 1);
    EXPECT_EQ(video->duration(), Number::integer(5400));
    // A record without a runtime gives no duration.
    EXPECT_FALSE(VideoAsset::initWithQXVideoResponse(*videoRecord("V2", "t", std::nullopt))->duration());
}

// The list keeps all five records, including the one with no type. assetOfType picks by type and
// version: ("t", 0) returns t0, the first of t0 (absent version) and t0b ("ENG"), both version 0.
// Type matching is case-sensitive, and an absent type matches nothing, even the record whose type
// is absent.
TEST(VideoList, ChoicesAndVersions) {
    auto list = VideoList::initWithVideoResponses(recordList<QXVideoResponse>(
        {videoRecord("t0", "t", std::nullopt), videoRecord("t1", "t", "SPN"), videoRecord("u0", "u", "ENG"),
         videoRecord("t0b", "t", "ENG"), videoRecord("none", std::nullopt, std::nullopt)}));
    EXPECT_EQ(list->videos()->size(), 5u);
    EXPECT_EQ(list->assetOfType("t", 0)->identifier(), "t0");
    EXPECT_EQ(list->assetOfType("t", 1)->identifier(), "t1");
    EXPECT_FALSE(list->assetOfType("u", 1));
    EXPECT_FALSE(list->assetOfType("T", 0));
    EXPECT_FALSE(list->assetOfType(std::nullopt, 0));
    // allAssetsOfType ignores version and keeps input order, so t0b, the third "t" record, is
    // last.
    auto allT = list->allAssetsOfType("t");
    ASSERT_EQ(allT.size(), 3u);
    EXPECT_EQ(allT[2]->identifier(), "t0b");
    EXPECT_TRUE(list->allAssetsOfType("w").empty());
    auto versions = list->mediaVersions();
    // Sorting first means only the set of versions {0, 1} is asserted, not their order.
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, (std::vector<std::int64_t>{0, 1}));
}

// Absent records still give a list object; its queries answer absent or empty.
TEST(VideoList, AbsentRecordsGiveNoVideos) {
    auto list = VideoList::initWithVideoResponses(std::nullopt);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->videos());
    EXPECT_FALSE(list->assetOfType("t", 0));
    EXPECT_TRUE(list->allAssetsOfType("t").empty());
    EXPECT_TRUE(list->mediaVersions().empty());
}

// Two lists built from the same records compare equal and hash alike, and an archived list
// unarchives equal to the original.
TEST(VideoList, EqualityHashAndArchive) {
    auto records = recordList<QXVideoResponse>({videoRecord("t0", "t", std::nullopt), videoRecord("t1", "t", "SPN")});
    auto first = VideoList::initWithVideoResponses(records);
    auto second = VideoList::initWithVideoResponses(records);
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(first->hash(), second->hash());
    EXPECT_FALSE(first->isEqual(*VideoList::initWithVideoResponses(std::nullopt)));
    auto restored = VideoList::unarchive(first->archive());
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->isEqual(*first));
}

}  // namespace
}  // namespace nqv
