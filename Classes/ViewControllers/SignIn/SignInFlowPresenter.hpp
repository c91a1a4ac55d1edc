#pragma once
// Shows a sign-in flow's screens: a step's new screen gets the flow's manager, delegate and context,
// the first one opens a 500 × 500 form sheet over the flow's delegate (the root screen) and later
// ones are pushed onto it; a screen already on the stack is left alone. Main thread only.

#include "Classes/Login/LoginTaskManager.hpp"

namespace nqv {

class SignInFlowPresenter : public LoginFlowPresenter {
public:
    void showScreenOfTask(LoginTaskManager& manager, LoginTask& task) override;
    void popToScreenOfTask(LoginTaskManager& manager, LoginTask& task) override;
    void exitUIFlow(LoginTaskManager& manager) override;
};

}  // namespace nqv
