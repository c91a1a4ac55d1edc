#include "Classes/Session/QXSession+DataModels.hpp"

#include "Classes/Session/QXSession+Internal.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

using namespace session_detail;

Promise<UserDataModelPtr> QXSession::loadUser() {
    return loadUserProfile().then([](const std::shared_ptr<QXUserProfileResponse>& profile) -> Outcome<UserDataModelPtr> {
        platform::logMessage(platform::LogLevel::Info, "QXSession :: loadUser done");
        auto user = UserDataModel::initWithProfileResponse(*profile);
        // Only before the provider list has loaded; the caller gets an error instead of a crash.
        if (!user) return sessionError(kSessionErrorNoProfile, "The provider list is not loaded yet.");
        return user;
    });
}

}  // namespace nqv
