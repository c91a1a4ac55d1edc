/*
 * Keeps one process-wide, ordered list of named reset hooks, seeded with the application's
 * defaults in the order a fresh start builds them. addResetHook replaces the hook of an existing
 * name in place or appends a new one, and resetAll runs the whole list front to back. The list is
 * a function-local static, so whichever method is called first builds it. Because order is kept, a
 * hook always runs after every hook listed before it, such as configuration after user defaults.
 */
#include "Tests/Support/ProcessState.hpp"

#include <utility>
#include <vector>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/DataModels/AffiliateErrorListDataModel.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Utils/UDID.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/UIKit/AlertCenter.hpp"

namespace nqv::testing {
namespace {

using Hooks = std::vector<std::pair<std::string, std::function<void()>>>;

// What the application holds for the whole process, in the order a fresh start builds it.
Hooks defaultHooks() {
    return {
        {"user defaults", [] { platform::UserDefaults::resetStandardForTesting(); }},
        {"configuration", [] { AppConfiguration::resetForTesting(); }},
        {"URL registry", [] { QXUrlRegistry::resetForTesting(); }},
        {"device identifier", [] { UDID::resetForTesting(); }},
        {"device", [] {
             // Identity and vendor identifier are reset together under one name, so replacing
             // "device" replaces both.
             platform::Device::current().resetIdentityForTesting();
             platform::Device::current().resetIdentifierForVendorForTesting();
         }},
        {"unsaved device registration", [] { QXSessionUtils::forgetUnsavedTokenForTesting(); }},
        {"providers", [] { UserDataModel::setAffiliateList(nullptr); }},
        {"provider errors", [] { AffiliateErrorListDataModel::resetForTesting(); }},
        {"countries", [] { QXCountryExtensions::resetForTesting(); }},
        {"alerts", [] { platform::ui::AlertCenter::shared().resetForTesting(); }},
        {"analytics", [] { platform::analytics::AnalyticsTracker::shared().resetForTesting(); }},
        {"sign-in flow",
         [] {
             // Both the step factory and the presenter are cleared under the one "sign-in flow"
             // name.
             LoginTaskManager::setStepFactory(nullptr);
             LoginTaskManager::setPresenter(nullptr);
         }},
    };
}

Hooks& hooks() {
    static Hooks list = defaultHooks();
    return list;
}

}  // namespace

void ProcessState::addResetHook(const std::string& name, std::function<void()> hook) {
    // A linear search by name: a replaced hook keeps its place, so replacing "countries" still
    // runs it before "alerts".
    for (auto& [existing, function] : hooks()) {
        if (existing == name) {
            function = std::move(hook);
            return;
        }
    }
    hooks().emplace_back(name, std::move(hook));
}

void ProcessState::resetAll() {
    // An exception from a hook propagates out of the loop, so no hook after it runs.
    for (const auto& [name, hook] : hooks()) hook();
}

}  // namespace nqv::testing
