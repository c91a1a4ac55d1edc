/*
 * Runs the playback network check and keeps each cellular warning alive while it waits for an
 * answer. A warning is a CellularWarning that owns the promise provider whose promise goes back to
 * the caller. liveWarnings holds it strongly because the alert holds its delegate only weakly, and
 * answering the alert removes it from that list. A separate slot remembers the latest warning so
 * the next check can cancel its provider first. A test hook, when set, replaces the whole check,
 * including that cancel step.
 */
#include "Classes/ViewControllers/PlaybackNetworkAvailability.hpp"

#include <vector>

#include "Categories/NSError+NQV.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AlertView.hpp"

namespace nqv {

namespace {

// A function-local static, so the hook exists on first use; it stays empty until a test sets it.
std::function<Promise<None>()>& checkForTesting() {
    static std::function<Promise<None>()> check;
    return check;
}

// One cellular warning and the request it answers for.
class CellularWarning : public platform::ui::AlertViewDelegate, public std::enable_shared_from_this<CellularWarning> {
public:
    PromiseProvider<None> provider;

    void clickedButtonAtIndex(platform::ui::AlertView& alert, long buttonIndex) override {
        // The cancel button rejects with the cancellation error; any other button index fulfils.
        // In both cases the warning then leaves liveWarnings.
        if (buttonIndex == alert.cancelButtonIndex()) provider.reject(nqvErrorCanceled());
        else provider.fulfill();
        forget();
    }
    void forget();
};

// The warnings on screen; an alert holds its delegate weakly.
std::vector<std::shared_ptr<CellularWarning>>& liveWarnings() {
    static std::vector<std::shared_ptr<CellularWarning>> warnings;
    return warnings;
}

// The warning asked last, cancelled by the next check.
std::shared_ptr<CellularWarning>& videoNetworkAvailabilityPromise() {
    static std::shared_ptr<CellularWarning> slot;
    return slot;
}

void CellularWarning::forget() {
    auto& warnings = liveWarnings();
    // Erases every entry equal to this warning. shared_from_this works here because each warning
    // is created by make_shared in the check.
    std::erase(warnings, shared_from_this());
}

}  // namespace

Promise<None> PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment() {
    // With a hook set, the network is not read, no alert is shown and no earlier warning is
    // cancelled.
    if (checkForTesting()) return checkForTesting()();
    // Only the earlier warning's provider is cancelled. Its alert is not dismissed here, and its
    // entry in liveWarnings stays until that alert is answered.
    if (auto& last = videoNetworkAvailabilityPromise()) last->provider.cancel();

    const bool wifiOnly = AppConfiguration::videoPlaybackWifiOnly();
    const bool onWifi = NQVNetworking::isOnWifi();
    // No connection is tested first, so without a connection the Wi-Fi-only setting never matters.
    if (!NQVNetworking::hasConnection()) {
        AlertViewPresenter().showAlert(platform::localizedString("OOPS"),
                                       platform::localizedString("Can't play video - you have no network connection"),
                                       platform::localizedString("OK"));
        return Promise<None>::rejected(platform::makeError(kErrorNoConnectionDomain, 0));
    }
    if (wifiOnly && !onWifi) {
        AlertViewPresenter().showAlert(
            platform::localizedString("OOPS"),
            platform::localizedString("You have chosen to not allow video playback unless you are on a network WiFi "
                                      "network. You can change this in Settings."),
            platform::localizedString("OK"));
        return Promise<None>::rejected(platform::makeError(kErrorWifiOnlyDomain, 0));
    }
    // Reached only when Wi-Fi only is off or the device is on Wi-Fi. The !onWifi test keeps a
    // device that reports both Wi-Fi and cellular from being warned.
    if (!onWifi && NQVNetworking::isOnCellular() && AppConfiguration::videoCellularPlaybackWarning()) {
        auto warning = std::make_shared<CellularWarning>();
        // The slot now points at this warning, so the next check cancels it if it is still
        // unanswered.
        videoNetworkAvailabilityPromise() = warning;
        liveWarnings().push_back(warning);
        auto message = platform::localizedString(
            "You prefer to not allow video playback unless you are on a network WiFi network (you can change this in "
            "Settings). \n\nWould you like to play this video anyway?");
        platform::ui::AlertView::make(platform::localizedString("WARNING"), message, warning,
                                      platform::localizedString("CANCEL"), {platform::localizedString("YES")})
            ->show();
        return warning->provider.promise();
    }
    // Covers Wi-Fi, cellular with the warning off, and a connection that is neither Wi-Fi nor
    // cellular.
    return Promise<None>::fulfilled(None{});
}

void PlaybackNetworkAvailability::setCheckForTesting(std::function<Promise<None>()> check) {
    checkForTesting() = std::move(check);
}

}  // namespace nqv
