#pragma once
// The PIN pad's model as the shell's hand-off sees it: made with the context and the root as
// delegate, told whether an existing PIN is being changed, and holding the promise that is
// fulfilled once the entered PIN has been accepted. The parental-controls work gives it its states
// and its checks. Main thread only.

#include <memory>

#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"

namespace nqv {

class ApplicationContext;

class PasscodeViewModel {
public:
    PasscodeViewModel(std::shared_ptr<ApplicationContext> context, std::weak_ptr<ItemSelectionDelegate> delegate)
        : context_(std::move(context)), delegate_(std::move(delegate)) {}
    virtual ~PasscodeViewModel() = default;

    bool isUpdate() const { return isUpdate_; }
    void setIsUpdate(bool isUpdate) { isUpdate_ = isUpdate; }
    const PromiseProvider<None>& passcodeEntryPromise() const { return passcodeEntryPromise_; }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }

private:
    std::shared_ptr<ApplicationContext> context_;
    std::weak_ptr<ItemSelectionDelegate> delegate_;
    bool isUpdate_ = false;
    PromiseProvider<None> passcodeEntryPromise_;
};

}  // namespace nqv
