// Providers, provider error definitions, the country registry and the sign-in flow's steps.

#include <gtest/gtest.h>

#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Login/LoginModel.hpp"
#include "Classes/DataModels/AffiliateErrorListDataModel.hpp"
#include "Classes/DataModels/AffiliateListDataModel.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

namespace nqv {
namespace {

std::shared_ptr<QXAffiliate> provider(const char* code, const char* name) {
    auto record = std::make_shared<QXAffiliate>();
    record->code = code;
    record->name = name;
    return record;
}

std::shared_ptr<QXCountry> country(const char* name, const char* code) {
    auto record = std::make_shared<QXCountry>();
    record->name = name;
    record->code = code;
    return record;
}

// Dereferences each name, so every country passed in must have one.
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<QXCountry>>& countries) {
    std::vector<std::string> names;
    for (const auto& entry : countries) names.push_back(*entry->name);
    return names;
}

// For the duplicate code "B", the later "Bravo" is kept. Names sort ignoring case (Alpha, Bravo,
// charlie), and the blank record does not appear. Lookup by code is case-sensitive.
TEST(AffiliateListDataModelTest, OneProviderPerCodeSortedByName) {
    AffiliateListDataModel list;
    EXPECT_TRUE(list.affiliates().empty());
    list.setQXAffiliates({provider("B", "beta"), provider("A", "Alpha"), provider("C", "charlie"), provider("B", "Bravo"),
                          std::make_shared<QXAffiliate>()});
    std::vector<std::string> names;
    for (const auto& entry : list.affiliates()) names.push_back(*entry->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Bravo", "charlie"}));
    EXPECT_EQ(list.affiliateForCode("B")->name(), "Bravo");
    EXPECT_FALSE(list.affiliateForCode("b"));
}

// A code is VIP when it contains upper-case "NQV" anywhere, as in "XNQVX". Lower-case "nqv", other
// codes and a model with no code are not VIP.
TEST(AffiliateDataModelTest, VIPIsTheNetworksOwnProvider) {
    for (auto [code, isVIP] : {std::pair{"NQV", true}, std::pair{"NQV_LA", true}, std::pair{"XNQVX", true},
                               std::pair{"nqv", false}, std::pair{"CABLECO", false}}) {
        AffiliateDataModel model;
        model.setCode(std::string(code));
        EXPECT_EQ(model.isVIP(), isVIP) << code;
    }
    EXPECT_FALSE(AffiliateDataModel().isVIP());
}

// The definitions are static state, so the test resets them first and again at the end. Only the
// first call fills them: E1 and E2 are kept and E9 from the second call is ignored. An unknown or
// absent code yields an error carrying kErrorCodeUnknown. A definition without a title has none.
TEST(AffiliateErrorListDataModelTest, DefinitionsAreFilledOnce) {
    AffiliateErrorListDataModel::resetForTesting();
    EXPECT_FALSE(AffiliateErrorListDataModel::errorForCode(std::string("E1")));
    AffiliateErrorListDataModel::setDefinitionsFromResponse(
        {{"definitions", {{"definition", {{{"code", "E1"}, {"title", "T1"}, {"message", "M1"}}, {{"code", "E2"}}}}}}});
    AffiliateErrorListDataModel::setDefinitionsFromResponse({{"definitions", {{"definition", {{{"code", "E9"}}}}}}});
    EXPECT_EQ(AffiliateErrorListDataModel::errors().size(), 2u);
    EXPECT_EQ(AffiliateErrorListDataModel::errorForCode(std::string("E1"))->message(), "M1");
    EXPECT_FALSE(AffiliateErrorListDataModel::errorForCode(std::string("E2"))->title());
    EXPECT_EQ(AffiliateErrorListDataModel::errorForCode(std::string("E9"))->code(), kErrorCodeUnknown);
    EXPECT_EQ(AffiliateErrorListDataModel::errorForCode(std::nullopt)->code(), kErrorCodeUnknown);

    AffiliateErrorListDataModel::resetForTesting();
    // A JSON value that is not an object leaves the definitions empty.
    AffiliateErrorListDataModel::setDefinitionsFromResponse(nlohmann::json("not a document"));
    EXPECT_TRUE(AffiliateErrorListDataModel::errors().empty());
    AffiliateErrorListDataModel::resetForTesting();
}

// The registry is static, so the test resets it before and after. Duplicate names keep the later
// entry ("BR2"), names sort ignoring case, and lookup by name is exact. A second setCountries
// replaces the whole list.
TEST(QXCountryExtensionsTest, RegistryByExactNameSortedIgnoringCase) {
    QXCountryExtensions::resetForTesting();
    EXPECT_TRUE(QXCountryExtensions::countries().empty());
    EXPECT_FALSE(QXCountryExtensions::countryForName("Brazil"));
    auto later = country("Brazil", "BR2");
    QXCountryExtensions::setCountries({country("chile", "CL"), country("Brazil", "BR"), later, country("Argentina", "AR")});
    EXPECT_EQ(namesOf(QXCountryExtensions::countries()), (std::vector<std::string>{"Argentina", "Brazil", "chile"}));
    EXPECT_EQ(QXCountryExtensions::countryForName("Brazil"), later);
    EXPECT_FALSE(QXCountryExtensions::countryForName("brazil"));
    QXCountryExtensions::setCountries({country("Chile", "CL")});
    EXPECT_EQ(namesOf(QXCountryExtensions::countries()), std::vector<std::string>{"Chile"});
    QXCountryExtensions::resetForTesting();
}

// A step that logs its name and completes at once. It calls the base execute first and onComplete
// last. It holds the log by reference, so the log must outlive the step.
class RecordingStep : public LoginTask {
public:
    explicit RecordingStep(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    std::string name() const override { return name_; }
    void execute() override {
        LoginTask::execute();
        log_.push_back(name_);
        onComplete();
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// The step factory is static and takes the intro flag, which decides whether "intro" runs first.
// The test clears the factory at the end so that other tests get the default steps.
TEST(LoginTaskManagerTest, StepsRunInOrderAndTheFlowSettlesWithItsSession) {
    std::vector<std::string> log;
    LoginTaskManager::setStepFactory([&log](bool useIntroScreen) {
        std::vector<LoginTaskPtr> steps;
        if (useIntroScreen) steps.push_back(std::make_shared<RecordingStep>("intro", log));
        steps.push_back(std::make_shared<RecordingStep>("country", log));
        steps.push_back(std::make_shared<RecordingStep>("provider", log));
        return steps;
    });
    // Virtual time lets runUntilIdle drain all queued work, so the steps and the promise callback
    // have run before the checks.
    platform::VirtualTimeScope time;
    for (bool intro : {true, false}) {
        log.clear();
        auto flow = LoginTaskManager::initWithIntroScreen(intro);
        auto user = std::make_shared<UserDataModel>();
        flow->loginModel()->setUser(user);
        QXSessionPtr delivered;
        // The promise delivers the flow's own session, whose current user is the one set on the
        // login model before the flow starts.
        flow->promise().done([&](const QXSessionPtr& session) { delivered = session; });
        flow->next();
        time.runUntilIdle();
        auto expected = intro ? std::vector<std::string>{"intro", "country", "provider"}
                              : std::vector<std::string>{"country", "provider"};
        EXPECT_EQ(log, expected);
        ASSERT_TRUE(delivered);
        EXPECT_EQ(delivered, flow->session());
        EXPECT_EQ(delivered->currentUser(), user);
        EXPECT_TRUE(flow->isFinished());
        flow->cancel();  // too late: a flow settles once
    }
    LoginTaskManager::setStepFactory({});
}

}  // namespace
}  // namespace nqv
