// The item view model's load from the stand-in's catalogue.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Views/AggregateViewModel.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

class AggregateViewModelLoadTest : public SessionTest {};

TEST_F(AggregateViewModelLoadTest, AMovieFillsFromTheCatalogueAndAnUnkeptModelIsNotFilled) {
    auto context = ApplicationContext::make();
    auto model = AggregateViewModel::initWithItemIdentifier(ItemIdentifier::itemIdentifierWithDataType("movie", "M500"), context, nullptr);
    ASSERT_TRUE(model && model->promise());
    // settle returns an outcome whose error field is set when the promise rejected.
    auto filled = settle(*model->promise());
    ASSERT_FALSE(filled.error) << filled.error->localizedDescription();
    EXPECT_EQ(model->title(), "North Road");
    EXPECT_EQ(model->rating(), "TV-MA");
    EXPECT_EQ(model->offeringTKey(), "OM500");
    EXPECT_TRUE(model->feature());

    // The model is dropped while its load is still pending. The promise still settles, but it
    // rejects instead of filling, so the load completes only for a model something keeps.
    auto dropped = AggregateViewModel::initWithItemIdentifier(ItemIdentifier::itemIdentifierWithDataType("movie", "M600"), context, nullptr);
    auto promise = *dropped->promise();
    dropped.reset();
    auto outcome = settle(promise);
    EXPECT_TRUE(outcome.error) << "a view model nobody keeps is not filled";
}

}  // namespace
}  // namespace nqv::session_testing
