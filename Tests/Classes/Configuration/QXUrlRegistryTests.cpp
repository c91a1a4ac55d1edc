// QXUrlRegistry: templates from the region's services file, variables from the call's parameters,
// the service and platform codes and the domains file.

#include <gmock/gmock.h>

#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"

namespace nqv {
namespace {

using Parameters = QXUrlRegistry::Parameters;

// Each test starts from a fresh process. `startIn` writes the region and environment into the
// standard user defaults and then restarts, so the registry reads them again. Tests that never
// call it run with the defaults, which the expectations below show as the US region with the NQV
// service code.
class QXUrlRegistryTest : public ::testing::Test {
protected:
    testing::FreshProcess process;

    void startIn(const char* region, const char* environment) {
        auto& defaults = platform::UserDefaults::standard();
        defaults.setString("region", region);
        defaults.setString("environment", environment);
        // The restart comes after both keys are written, so the restarted process reads the new
        // region and environment as a pair.
        process.restart();
    }
};

TEST_F(QXUrlRegistryTest, FillsVariablesByTheirPrecedence) {
    struct Case {
        const char* text;
        Parameters parameters;
        const char* expected;
    };
    // Precedence in these rows: a parameter beats the service and platform codes, which beat the
    // domains file. Unknown names and malformed patterns (`${}`, `${A-B}`, `$A`, `{A}`) stay as
    // written. Names are case-sensitive, so TKEY does not fill `${tkey}`. Every occurrence is
    // filled, in one pass only: `${${A}}` with A=x becomes `${x}`, and that result is not filled
    // again.
    const Case cases[] = {
        {"plain/text", {}, "plain/text"},
        {"${SERVICE_CODE}/${PLATFORM_CODE}", {}, "NQV/MOBILE"},
        {"${SERVICE_CODE}", {{"SERVICE_CODE", "MINE"}}, "MINE"},
        {"${A}/${B}", {{"B", "b"}}, "${A}/b"},
        // An empty parameter decides, and leaves the variable, even where the domains file has a value.
        {"${SERVER_NAME}", {{"SERVER_NAME", ""}}, "${SERVER_NAME}"},
        {"${SERVER_NAME}", {}, "us.nqv.example"},
        {"${} ${A-B} $A {A}", {{"A", "x"}}, "${} ${A-B} $A {A}"},
        {"${${A}}", {{"A", "x"}}, "${x}"},
        {"${tkey}", {{"TKEY", "x"}}, "${tkey}"},
        {"${TKEY}${TKEY}", {{"TKEY", "k"}}, "kk"},
        // Parameter values go in as one URL component; configured values as they are.
        {"${A}", {{"A", "${B}"}, {"B", "b"}}, "%24%7BB%7D"},
        {"${A}", {{"A", "a&b/c?d#e"}}, "a%26b%2Fc%3Fd%23e"},
    };
    // The source text is streamed after each failed expectation, so a failure names the row that
    // broke.
    for (const auto& testCase : cases) {
        EXPECT_EQ(QXUrlRegistry::replaceVariablesInString(testCase.text, testCase.parameters), testCase.expected)
            << testCase.text;
    }
}

TEST_F(QXUrlRegistryTest, AParameterCannotChangeTheRequestsPathOrQuery) {
    // The TKEY value holds `&`, `/`, `?` and `#`. Because it is encoded as one component, it
    // cannot add path segments, start a query or start a fragment.
    auto url = QXUrlRegistry::urlStringForService("ProductBrowse-Category", {{"TKEY", "a&b/c?d#e"}});
    auto parsed = platform::URL::fromString(url);
    ASSERT_TRUE(parsed) << url;
    EXPECT_EQ(parsed->host(), "catalog.us.nqv.example");
    EXPECT_EQ(parsed->path(), "/qx/NQV/catalog/productbrowse/category/a%26b%2Fc%3Fd%23e");
    EXPECT_FALSE(parsed->query());
    EXPECT_FALSE(parsed->fragment());
    // `pathComponents` decodes the component, so the last one gives back the exact parameter
    // value.
    EXPECT_EQ(parsed->pathComponents().back(), "a&b/c?d#e");
}

// With no `startIn`, URLs use the US production host and the NQV code. In LAT Staging the host
// gains `staging.lat` and the service code becomes NQV_LA.
TEST_F(QXUrlRegistryTest, ServiceURLsOfTheRegionAndEnvironment) {
    EXPECT_EQ(QXUrlRegistry::urlStringForService("Bundle", {{"TKEY", "S1"}}),
              "https://catalog.us.nqv.example/qx/NQV/catalog/bundle/S1");
    startIn("LAT", "Staging");
    EXPECT_EQ(QXUrlRegistry::urlStringForService("GetWatchlist", {{"USER_TKEY", "U1"}}),
              "https://account.staging.lat.nqv.example/qx/NQV_LA/user/U1/watchlist");
}

TEST_F(QXUrlRegistryTest, DevPointsAtTheStandInOnItsPort) {
    startIn("BR", "Dev");
    EXPECT_EQ(QXUrlRegistry::urlStringForService("DeviceSessionsService"),
              "http://127.0.0.1:18080/qx/NQV_BR/device/session/MOBILE");
    ::setenv("NQVQX_STANDIN_PORT", "18555", 1);
    // Setting the variable alone is not enough: the restart is what makes the registry read the
    // new port.
    process.restart();
    EXPECT_EQ(QXUrlRegistry::urlStringForService("Search"), "http://127.0.0.1:18555/qx/NQV_BR/catalog/search");
}

TEST_F(QXUrlRegistryTest, UnknownServiceFailsAPrecondition) {
    // A name that is not in the region's services file fails a precondition; no URL is built.
    EXPECT_THROW(QXUrlRegistry::urlStringForService("NoSuchService"), platform::PreconditionFailure);
}

TEST_F(QXUrlRegistryTest, MissingDomainsFileFailsItsPreconditions) {
    // No domains file exists for an environment called Nowhere, so both the dictionary load and
    // the domains lookup fail.
    startIn("US", "Nowhere");
    // The capture must exist before the call, so it records both precondition messages before the
    // throw.
    platform::ScopedLogCapture log;
    EXPECT_THROW(QXUrlRegistry::urlStringForService("Search"), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: dictionary"));
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: domains"));
}

TEST_F(QXUrlRegistryTest, DictionaryFromPlist) {
    // The plist is named without its extension. A missing file and a file that is not a property
    // list both throw instead of giving an empty dictionary.
    auto services = QXUrlRegistry::dictionaryFromPlist("Services_US");
    EXPECT_TRUE(services.contains("MenuService"));
    EXPECT_THROW(QXUrlRegistry::dictionaryFromPlist("NoSuchFile"), platform::PreconditionFailure);
    // Not a property list at all.
    EXPECT_THROW(QXUrlRegistry::dictionaryFromPlist("Localizable"), platform::PreconditionFailure);
}

}  // namespace
}  // namespace nqv
