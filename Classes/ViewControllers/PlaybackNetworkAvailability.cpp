#include "Classes/ViewControllers/PlaybackNetworkAvailability.hpp"

#include "Classes/Context/AlertViewPresenter.hpp"
#include "Platform/Net/Reachability.hpp"

namespace nqv {

namespace {

std::function<Promise<None>()>& checkForTesting() {
    static std::function<Promise<None>()> check;
    return check;
}

}  // namespace

Promise<None> PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment() {
    if (checkForTesting()) return checkForTesting()();
    auto status = platform::net::Reachability::shared().networkReachabilityStatus();
    if (status == platform::net::ReachabilityStatus::NotReachable) {
        AlertViewPresenter().showAlert("OOPS", "Can't play video - you have no network connection", "OK");
        return Promise<None>::rejected(platform::makeError(kErrorNoConnectionDomain, 0));
    }
    return Promise<None>::fulfilled(None{});
}

void PlaybackNetworkAvailability::setCheckForTesting(std::function<Promise<None>()> check) {
    checkForTesting() = std::move(check);
}

}  // namespace nqv
