/*
 * Drives the parental-controls screen. make starts a profile refresh; on the main queue it then
 * stores the session, a new form and the current user, and fulfills the model's promise. The
 * controller then calls updateFormForUser, which turns the user's rating codes into positions in
 * the form's option lists. saveSettings turns the four positions back into codes and sends them
 * with the user's PIN. The saving_ and savePending_ flags keep at most one request in flight and
 * one queued behind it. showBusy_ stays true from a save request until the last reply is handled
 * or a save is refused.
 */
#include "Classes/ViewControllers/ParentalControlsViewModel.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Configuration/QXParentalControl.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/Session/ViewerProfileRequest.hpp"
#include "Classes/ViewControllers/AccountServiceReply.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Error.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AlertView.hpp"

namespace nqv {

using platform::localizedString;

ParentalControlsViewModel::ParentalControlsViewModel(std::shared_ptr<ApplicationContext> context)
    : context_(std::move(context)) {}

std::shared_ptr<ParentalControlsViewModel> ParentalControlsViewModel::make(std::shared_ptr<ApplicationContext> context) {
    auto model = std::shared_ptr<ParentalControlsViewModel>(new ParentalControlsViewModel(std::move(context)));
    std::weak_ptr<ParentalControlsViewModel> weak = model;
    // Without a context the promise is rejected as canceled, so the controller's failure callback
    // still runs.
    auto refresh = model->context_ ? model->context_->refreshUser() : Promise<QXSessionPtr>::rejected(nqvErrorCanceled());
    model->promise_ = refresh.then(
        [weak](const QXSessionPtr& session) -> Outcome<None> {
            auto self = weak.lock();
            // A model that went away before the refresh returned yields a canceled error instead
            // of touching its state.
            if (!self) return nqvErrorCanceled();
            // A refresh that succeeds with no session or no signed-in user still fails, and the
            // form is never made, so form() stays null.
            if (!session || !session->currentUser()) {
                return platform::makeError("com.nqv.parentalcontrols", 1,
                                           {{platform::kLocalizedDescriptionKey, "There is no signed-in viewer."}});
            }
            // Session, form and user are all set before the promise is fulfilled, and the
            // controller reads form() only after that.
            self->session_ = session;
            self->form_ = std::make_shared<ParentalControlsForm>();
            self->user_ = session->currentUser();
            return None{};
        },
        platform::DispatchQueue::main());
    return model;
}

std::size_t ParentalControlsViewModel::indexOfPC(const QXParentalControl& record, const ParentalControlList& list) {
    for (std::size_t index = 0; index < list.size(); ++index) {
        // Matches by code, not by pointer, and skips null options. With no match it returns
        // kNotFound, the largest size_t.
        if (list[index] && list[index]->code() == record.code()) return index;
    }
    return kNotFound;
}

std::string ParentalControlsViewModel::codeForParentalControlAtIndex(long index, const ParentalControlList& list) {
    // Checks both ends before the signed-to-unsigned cast. For example, -1 or 4 against a
    // four-item list gives an empty code.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)]) return {};
    return list[static_cast<std::size_t>(index)]->code();
}

void ParentalControlsViewModel::updateFormForUser() {
    // Does nothing before a successful refresh, since form_ and user_ are set only then.
    if (!form_ || !user_) return;
    // A code the configuration does not offer shows (and would save) the kind's highest default,
    // as a missing one does: the row needs a position in its list.
    auto position = [](const std::optional<std::string>& code, const char* type, const ParentalControlList& list) -> long {
        // Resolves in two steps: first the user's code, then the kind's code for no code, with
        // position 0 when neither is in the list. For example, a code found at position 2 gives 2.
        // An unknown code whose fallback sits at 3 gives 3.
        auto record = QXParentalControl::getParentalControlForCode(code, type);
        auto index = record ? indexOfPC(*record, list) : kNotFound;
        if (index == kNotFound) {
            auto fallback = QXParentalControl::getParentalControlForCode(std::nullopt, type);
            index = fallback ? indexOfPC(*fallback, list) : kNotFound;
        }
        return index == kNotFound ? 0 : static_cast<long>(index);
    };
    auto codeOf = [](const std::shared_ptr<const QXParentalControl>& record) -> std::optional<std::string> {
        if (!record) return std::nullopt;
        return record->code();
    };
    // The primary account's limits come from the user's records, and the sub-account defaults from
    // bare codes, so codeOf is used only for the first two.
    form_->mainAccountTheatricalRating.set(
        position(codeOf(user_->parentalControlTheatrical()), kParentalControlTypeTheatrical, form_->movieOptions()));
    form_->mainAccountTVRating.set(position(codeOf(user_->parentalControlTV()), kParentalControlTypeTV, form_->tvOptions()));
    form_->subAccountTheatricalRating.set(
        position(user_->defaultSubAccountTHEARatingCode(), kParentalControlTypeTheatrical, form_->movieOptions()));
    form_->subAccountTVRating.set(position(user_->defaultSubAccountTVRatingCode(), kParentalControlTypeTV, form_->tvOptions()));
}

void ParentalControlsViewModel::saveSettings() {
    if (!form_ || !session_) return;
    // Busy is shown for every request, including one that only queues behind an outstanding save.
    showBusy_.set(true);
    if (saving_) {
        // Every save sends all four limits: one waiting save is as good as several.
        savePending_ = true;
        return;
    }
    sendSave();
}

void ParentalControlsViewModel::sendSave() {
    // The user is read from the session when the request is built, so a queued save uses the
    // current user and PIN.
    auto user = session_->currentUser();
    if (!user || !user->parentalControlsPIN()) {
        // Without the PIN proved on the pad the service cannot accept the limits.
        platform::logMessage(platform::LogLevel::Warning, "Parental controls not saved: no PIN was entered in this run");
        showBusy_.set(false);
        showErrorAlert(localizedString("An unexpected error occurred"));
        return;
    }
    // Positions become codes at send time, so a queued save carries whatever the form holds when
    // the previous reply arrives.
    ViewerProfileRequest::Ratings ratings{
        .masterTV = codeForParentalControlAtIndex(form_->mainAccountTVRating.value(), form_->tvOptions()),
        .masterTheatrical = codeForParentalControlAtIndex(form_->mainAccountTheatricalRating.value(), form_->movieOptions()),
        .subAccountTV = codeForParentalControlAtIndex(form_->subAccountTVRating.value(), form_->tvOptions()),
        .subAccountTheatrical = codeForParentalControlAtIndex(form_->subAccountTheatricalRating.value(), form_->movieOptions()),
    };
    // Set before the request goes out, so any saveSettings call from now on only marks a pending
    // save.
    saving_ = true;
    std::weak_ptr<ParentalControlsViewModel> weak = weak_from_this();
    session_->saveParentalControls(ViewerProfileRequest::parentalSave(*user, ratings))
        .done(
            [weak](const NQVNetworkingResponsePtr& response) {
                auto self = weak.lock();
                if (!self) return;
                // A reply not judged OK shows an error alert but still ends the save, so a queued
                // save can go out.
                if (AccountServiceReply::isOK(response)) {
                    platform::logMessage(platform::LogLevel::Info, "SAVED PARENTAL CONTROLS");
                } else {
                    showErrorAlert(localizedString("An unexpected error occurred"));
                }
                self->saveEnded();
            },
            [weak](const platform::ErrorPtr& error) {
                auto self = weak.lock();
                if (!self) return;
                // A null error gives an alert with an empty message.
                showErrorAlert(error ? error->localizedDescription() : std::string());
                self->saveEnded();
            },
            platform::DispatchQueue::main());
}

void ParentalControlsViewModel::saveEnded() {
    saving_ = false;
    // A queued save goes out at once and busy stays on. For example, two changes during one
    // request send exactly one more request after it.
    if (savePending_) {
        savePending_ = false;
        sendSave();
        return;
    }
    // Busy is cleared only when no save is waiting.
    showBusy_.set(false);
}

void ParentalControlsViewModel::showErrorAlert(const std::string& message) {
    platform::ui::AlertView::make(localizedString("ERROR"), message, nullptr, localizedString("OK"))->show();
}

}  // namespace nqv
