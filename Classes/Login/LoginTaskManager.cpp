#include "Classes/Login/LoginTaskManager.hpp"

#include <algorithm>
#include <mutex>

#include "Categories/NSError+NQV.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"

namespace nqv {
namespace {

struct FactoryHolder {
    std::mutex mutex;
    LoginTaskManager::StepFactory factory;
};

FactoryHolder& factoryHolder() {
    static FactoryHolder instance;
    return instance;
}

}  // namespace

LoginTaskManager::LoginTaskManager(bool useIntroScreen)
    : useIntroScreen_(useIntroScreen), loginModel_(std::make_shared<LoginModel>()), session_(QXSession::make()) {}

std::shared_ptr<LoginTaskManager> LoginTaskManager::initWithIntroScreen(bool useIntroScreen) {
    std::shared_ptr<LoginTaskManager> manager(new LoginTaskManager(useIntroScreen));
    StepFactory factory;
    {
        std::lock_guard lock(factoryHolder().mutex);
        factory = factoryHolder().factory;
    }
    if (factory) manager->steps_ = factory(useIntroScreen);
    return manager;
}

void LoginTaskManager::setStepFactory(StepFactory factory) {
    std::lock_guard lock(factoryHolder().mutex);
    factoryHolder().factory = std::move(factory);
}

void LoginTaskManager::next(const LoginTask* sender) {
    if (finished_) return;
    std::size_t index = 0;
    if (sender) {
        auto found = std::find_if(steps_.begin(), steps_.end(), [&](const LoginTaskPtr& step) { return step.get() == sender; });
        // A step that is not part of this flow cannot move it on.
        if (found == steps_.end()) return;
        index = static_cast<std::size_t>(found - steps_.begin()) + 1;
    }
    if (index >= steps_.size()) {
        finish();
        return;
    }
    // The step may finish the flow (and drop the last outside reference) from inside start().
    auto keepAlive = shared_from_this();
    auto step = steps_[index];
    step->start(*this);
}

void LoginTaskManager::finish() {
    finished_ = true;
    if (!session_->currentUser() && loginModel_->user()) session_->setCurrentUser(loginModel_->user());
    if (promise_) promise_.fulfill(session_);
}

void LoginTaskManager::cancel() {
    if (finished_) return;
    finished_ = true;
    if (promise_) promise_.reject(nqvErrorCanceled());
}

}  // namespace nqv
