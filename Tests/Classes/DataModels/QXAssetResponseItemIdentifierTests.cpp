// The item identifier of asset reply records: the data type rules by record class and fields.

#include <gtest/gtest.h>

#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

using testing::makeRecord;

// Each field defaults to absent, so a braced initializer sets only the leading fields in
// declaration order: {std::nullopt, "FEATURE"} leaves assetType absent, sets productType and
// leaves seasonTkey and categoryNames absent.
struct Fields {
    std::optional<std::string> assetType = std::nullopt;
    std::optional<std::string> productType = std::nullopt;
    std::optional<std::string> seasonTkey = std::nullopt;
    std::optional<std::vector<std::string>> categoryNames = std::nullopt;
};

// Copies the fields onto a fresh record of type Record. seasonTkey is set only when Record derives
// from QXFeatureResponse, and categoryNames only when it derives from QXFeatureInfoResponse.
// Because of the if constexpr, those assignments are not compiled for types that lack the member,
// and for such types the values in Fields are ignored.
template <typename Record>
std::shared_ptr<QXAssetResponse> recordWith(const Fields& fields) {
    auto record = makeRecord<Record>();
    record->assetType = fields.assetType;
    record->productType = fields.productType;
    if constexpr (std::is_base_of_v<QXFeatureResponse, Record>) record->seasonTkey = fields.seasonTkey;
    if constexpr (std::is_base_of_v<QXFeatureInfoResponse, Record>) record->categoryNames = fields.categoryNames;
    return record;
}

// The table pins the precedence per record class. A feature with both PROMOTION and a season key
// expects "episode", so the season key outranks promotion there. Details filed under Documentaries
// expect "documentary" despite also having a season key. The lower-case product case expects the
// fallback "asset".
TEST(QXAssetResponseItemIdentifier, DataTypeRules) {
    const std::vector<std::string> documentaries = {"Drama", "Documentaries"};
    struct Case {
        const char* name;
        std::shared_ptr<QXAssetResponse> record;
        const char* dataType;
    };
    const Case cases[] = {
        {"bundle with FEATURE", recordWith<QXBundleResponse>({std::nullopt, "FEATURE"}), "season"},
        {"bundle with PROMOTION", recordWith<QXBundleResponse>({"PROMOTION"}), "season"},
        {"feature with season key and PROMOTION", recordWith<QXFeatureResponse>({"PROMOTION", "FEATURE", "S1"}), "episode"},
        {"feature with PROMOTION", recordWith<QXFeatureResponse>({"PROMOTION", "FEATURE"}), "extra"},
        {"feature with FEATURE", recordWith<QXFeatureResponse>({std::nullopt, "FEATURE"}), "movie"},
        {"bare feature", recordWith<QXFeatureResponse>({}), "asset"},
        {"details filed under Documentaries with a season key",
         recordWith<QXFeatureInfoResponse>({std::nullopt, "FEATURE", "S1", documentaries}), "documentary"},
        {"details with FEATURE", recordWith<QXFeatureInfoResponse>({std::nullopt, "FEATURE", std::nullopt, std::vector<std::string>{"Drama"}}),
         "movie"},
        {"details with a season key", recordWith<QXFeatureInfoResponse>({std::nullopt, std::nullopt, "S1"}), "episode"},
        {"details with promotion", recordWith<QXFeatureInfoResponse>({"PROMOTION"}), "extra"},
        {"promotion", recordWith<QXPromotionResponse>({std::nullopt, "FEATURE"}), "extra"},
        {"plain asset with PROMOTION", recordWith<QXAssetResponse>({"PROMOTION", "FEATURE"}), "extra"},
        {"plain asset with FEATURE", recordWith<QXAssetVideoResponse>({std::nullopt, "FEATURE"}), "movie"},
        {"product in lower case", recordWith<QXProductResponse>({"promotion", "feature"}), "asset"},
        {"plain asset", recordWith<QXAssetResponse>({}), "asset"},
    };
    // Each case's name is streamed into the failure message, so a failing row is identified
    // without a debugger.
    for (const auto& [name, record, dataType] : cases) {
        EXPECT_EQ(itemIdentifier(*record)->dataType(), dataType) << name;
    }
}

// The phone idiom holds for the whole test, so both image lists are built under it.
TEST(QXAssetResponseItemIdentifier, KeyAndOwnImagesNoURLNoViewParameters) {
    testing::ScopedDevice phone(platform::UserInterfaceIdiom::Phone);
    auto record = makeRecord<QXFeatureResponse>();
    record->TKey = "K1";
    record->productType = "FEATURE";
    record->imageResponses = testing::recordList<QXImageResponse>({testing::imageRecord("THUMB_145x81", "http://i/t.jpg")});
    auto item = itemIdentifier(*record);
    // The URN joins the data type that productType FEATURE gives ("movie") with the TKey.
    EXPECT_EQ(item->assetURN(), "movie:K1");
    EXPECT_FALSE(item->url());
    EXPECT_FALSE(item->viewParameters());
    ASSERT_TRUE(item->images());
    ASSERT_TRUE(item->images()->images());
    EXPECT_EQ(item->images()->images()->size(), 1u);

    // With imageResponses cleared, a fresh identifier has no image list at all rather than an
    // empty one.
    record->imageResponses.reset();
    EXPECT_FALSE(itemIdentifier(*record)->images());
}

}  // namespace
}  // namespace nqv
