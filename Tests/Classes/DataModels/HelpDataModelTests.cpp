// The help document: sections and entries in document order, only the first group of sections,
// missing members read as empty, identifiers and related values carried, and documents of other
// shapes read without a crash.

#include <gtest/gtest.h>

#include "Classes/DataModels/HelpDataModel.hpp"

namespace nqv {
namespace {

using nlohmann::json;

// Answer and related text are derived from the id, so entry("4", "Q4") gives "A 4" and "R 4" and
// each member can be traced to its own entry.
json entry(const char* id, const char* question) {
    return {{"@id", id}, {"question", question}, {"answer", std::string("A ") + id}, {"related", std::string("R ") + id}};
}

// Entries without a question show as "?" so a missing one fails the comparison instead of
// vanishing.
std::vector<std::string> questionsOf(const HelpSection& section) {
    std::vector<std::string> questions;
    for (const auto& item : section.helpItems()) questions.push_back(item->question().value_or("?"));
    return questions;
}

// The outer sections list holds two groups; only the first group's two sections are read, so
// "Ignored" and Q9 never appear.
TEST(HelpDataModel, SectionsAndEntriesInDocumentOrder) {
    json document = {{"faqs", {{"sections", json::array({
        {{"section", json::array({
            {{"@display-name", "Signing In"}, {"faq", json::array({entry("1", "Q1"), entry("2", "Q2"), entry("3", "Q3")})}},
            {{"@display-name", "Watching"}, {"faq", json::array({entry("4", "Q4")})}},
        })}},
        // Only the first group is read.
        {{"section", json::array({{{"@display-name", "Ignored"}, {"faq", json::array({entry("9", "Q9")})}}})}},
    })}}}};
    auto model = HelpDataModel::initWithDictionary(document);
    ASSERT_EQ(model->sections().size(), 2u);
    EXPECT_EQ(model->sections()[0]->displayName(), "Signing In");
    EXPECT_EQ(questionsOf(*model->sections()[0]), (std::vector<std::string>{"Q1", "Q2", "Q3"}));
    EXPECT_EQ(model->sections()[1]->displayName(), "Watching");
    EXPECT_EQ(questionsOf(*model->sections()[1]), std::vector<std::string>{"Q4"});
    const auto& fourth = model->sections()[1]->helpItems()[0];
    EXPECT_EQ(fourth->identifier(), "4");
    EXPECT_EQ(fourth->answer(), "A 4");
    EXPECT_EQ(fourth->related(), "R 4");
}

// Each row pairs a document shape with the number of sections read; missing or wrongly typed
// members yield fewer sections, never a null model.
TEST(HelpDataModel, MissingMembersReadAsEmpty) {
    struct Case {
        const char* name;
        json document;
        std::size_t sections;
    } cases[] = {
        {"no faqs", json::object(), 0},
        {"no sections", {{"faqs", json::object()}}, 0},
        {"empty sections", {{"faqs", {{"sections", json::array()}}}}, 0},
        {"no section", {{"faqs", {{"sections", json::array({json::object()})}}}}, 0},
        {"a section without faq", {{"faqs", {{"sections", json::array({{{"section", json::array({{{"@display-name", "Empty"}}})}}})}}}}, 1},
        // Shapes the document should not have: read as far as they go, never a crash.
        {"not an object", json::array({1, 2}), 0},
        {"sections not a list", {{"faqs", {{"sections", "text"}}}}, 0},
        {"a section without a name", {{"faqs", {{"sections", json::array({{{"section", json::array({{{"faq", json::array({entry("1", "Q1")})}}})}}})}}}}, 0},
        {"single objects for lists", {{"faqs", {{"sections", {{"section", {{"@display-name", "One"}, {"faq", entry("1", "Q1")}}}}}}}}, 1},
    };
    // The model is never null, whatever the document's shape.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = HelpDataModel::initWithDictionary(c.document);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->sections().size(), c.sections);
    }
    // cases[8] is the row with single objects in place of lists: each is read as a one-element
    // list, giving one section with one entry, Q1.
    auto single = HelpDataModel::initWithDictionary(cases[8].document);
    EXPECT_EQ(questionsOf(*single->sections()[0]), std::vector<std::string>{"Q1"});
    // cases[4] is the section without faq: the section is kept with no entries.
    auto empty = HelpDataModel::initWithDictionary(cases[4].document);
    EXPECT_TRUE(empty->sections()[0]->helpItems().empty());
}

// Members of the wrong type stay unset, such as the numeric answer 42, and anything that is not an
// object gives no entry.
TEST(HelpDataModel, EntriesKeepWhatTheyHaveAndThoseWithoutAQuestionAreLeftOut) {
    auto partial = HelpItem::initWithDictionary({{"question", "Only a question"}, {"answer", 42}});
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->question(), "Only a question");
    EXPECT_EQ(partial->answer(), std::nullopt) << "a member that is no string stays unset";
    EXPECT_EQ(partial->identifier(), std::nullopt);
    EXPECT_EQ(HelpItem::initWithDictionary("text"), nullptr);

    // Of three faq members only the first is kept: the second has no question and the third, 7, is
    // not an object.
    auto section = HelpSection::initWithDictionary(
        {{"@display-name", "S"}, {"faq", json::array({entry("1", "Q1"), {{"@id", "2"}, {"answer", "no question"}}, 7})}});
    EXPECT_EQ(questionsOf(*section), std::vector<std::string>{"Q1"});
}

}  // namespace
}  // namespace nqv
