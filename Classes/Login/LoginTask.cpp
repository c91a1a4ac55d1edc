/*
 * Base sign-in step behaviour: execute only logs the name, ensureViewController fails unless
 * overridden, and onComplete passes the step to its manager.
 */
#include "Classes/Login/LoginTask.hpp"

#include "Classes/Login/LoginTaskManager.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

void LoginTask::execute() { platform::logMessage(fmt::format("LoginTask :: executing task: {}", name())); }

void LoginTask::ensureViewController() {
    platform::preconditionFailure(fmt::format("{} must make its own screen", name()));
}

void LoginTask::onComplete() {
    auto manager = taskManager();
    // If the manager is gone, only a warning is logged.
    if (!manager) {
        platform::logMessage(platform::LogLevel::Warning, fmt::format("WARN: {} has no taskManager to call onComplete.", name()));
        return;
    }
    manager->onComplete(this);
}

}  // namespace nqv
