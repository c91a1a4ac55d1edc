/*
 * Owns device discovery, the single active connection and the observable cast state. Passive
 * scanner reports and on-demand scans keep the device list and its availability flag current.
 * connectToDevice installs a successful connection unless a newer request or a reset came after
 * it, which a generation counter tracks. Loss reports from the installed connection either reset
 * everything or clear only the state. Player and asset reports rebuild the state and resolve the
 * playing item and its titles through the item resolver.
 */
#include "Classes/Chromecast/ChromecastManager.hpp"

#include <algorithm>

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

ChromecastStateDataModel ChromecastStateDataModel::updatedWithPlayerState(const std::optional<std::string>& playerState) const {
    struct Row {
        const char* state;
        bool playing, ready, casting;
    };
    static const Row rows[] = {
        {kPlayerStateMediaPaused, false, false, true},       {kPlayerStateMediaPlaying, true, false, true},
        {kPlayerStateMediaBuffering, true, false, true},     {kPlayerStateMediaEnded, false, true, false},
        {kPlayerStateMediaError, false, false, false},       {kPlayerStateApplicationLoading, false, false, false},
        {kPlayerStateApplicationWaiting, false, true, false}, {kPlayerStateApplicationError, false, false, false},
    };
    // Starts from a copy with all three flags cleared, so a missing or unlisted state string reads
    // as not playing, not ready and not casting; the item and titles carry over.
    ChromecastStateDataModel updated = *this;
    updated.playing = updated.ready = updated.casting = false;
    if (!playerState) return updated;
    // The first row whose state equals the string sets the flags: kPlayerStateMediaBuffering, for
    // example, gives playing and casting but not ready.
    for (const auto& row : rows) {
        if (*playerState != row.state) continue;
        updated.playing = row.playing;
        updated.ready = row.ready;
        updated.casting = row.casting;
        break;
    }
    return updated;
}

std::shared_ptr<ChromecastManager> ChromecastManager::make() {
    // Construction is private and the wiring happens here because the volume controller and the
    // scanner are given the manager's shared pointer.
    std::shared_ptr<ChromecastManager> manager(new ChromecastManager());
    manager->volumeChangeController_->setDelegate(manager);
    manager->passiveScanner_ = platform::cast::DeviceScanner::make();
    manager->passiveScanner_->addListener(manager);
    manager->passiveScanner_->setPassiveScan(true);
    manager->passiveScanner_->startScan();
    return manager;
}

ChromecastManager::~ChromecastManager() {
    if (passiveScanner_) passiveScanner_->stopScan();
    // A live connection is dropped with the Leave option on the way out.
    if (connection_) connection_->deviceManager()->disconnect(platform::cast::ApplicationOnDisconnect::Leave);
}

void ChromecastManager::setDevices(std::vector<ChromecastDevicePtr> devices) {
    devices_ = std::move(devices);
    devicesAvailable_.set(!devices_.empty());
}

Promise<std::vector<ChromecastDevicePtr>> ChromecastManager::scan() {
    std::weak_ptr<ChromecastManager> weak = weak_from_this();
    // The found list replaces the current one on the main queue and is passed on in every case.
    // The weak capture lets the manager go while a scan is still outstanding.
    return scanner_->scan().then(
        [weak](const std::vector<ChromecastDevicePtr>& found) {
            if (auto self = weak.lock()) self->setDevices(found);
            return found;
        },
        platform::DispatchQueue::main());
}

Promise<std::vector<ChromecastDevicePtr>> ChromecastManager::loadChromecastDeviceList() {
    PromiseProvider<std::vector<ChromecastDevicePtr>> provider;
    // Answers on a later turn of the main queue, also when asked there.
    platform::DispatchQueue::main()->async([provider, devices = devices_] { provider.fulfill(devices); });
    return provider.promise();
}

void ChromecastManager::deviceDidComeOnline(const platform::cast::DevicePtr& device) {
    platform::logFormat(platform::LogLevel::Info, "Cast device online: {}", device->friendlyName());
    auto devices = devices_;
    auto known = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d->isSameDeviceAs(*device); });
    // Devices are matched with isSameDeviceAs, so a repeated online report for a known device adds
    // no duplicate.
    if (known == devices.end()) devices.push_back(device);
    setDevices(std::move(devices));
}

void ChromecastManager::deviceDidGoOffline(const platform::cast::DevicePtr& device) {
    platform::logFormat(platform::LogLevel::Info, "Cast device offline: {}", device->friendlyName());
    auto devices = devices_;
    // Every entry matching the device is removed; an unknown device leaves the list as it was.
    std::erase_if(devices, [&](const auto& d) { return d->isSameDeviceAs(*device); });
    setDevices(std::move(devices));
}

Promise<ChromecastDeviceConnectionPtr> ChromecastManager::connectToDevice(const ChromecastDevicePtr& device) {
    connectionStatus_.set(kChromecastStatusConnecting);
    // Each request takes a new generation, and only the one still current when its connection
    // arrives installs it. For example, connect to A and then to B: A's result is still returned
    // but never installed.
    const auto generation = ++connectGeneration_;
    std::weak_ptr<ChromecastManager> weak = weak_from_this();
    return ChromecastDeviceConnection::connectToDevice(device).then(
        [weak, generation](const ChromecastDeviceConnectionPtr& connection) {
            auto self = weak.lock();
            if (!self || !connection) return connection;
            // A later request replaced this one: it takes over the status.
            if (generation != self->connectGeneration_) return connection;
            connection->setStateDelegate(self);
            std::weak_ptr<ChromecastDeviceConnection> weakConnection = connection;
            // The loss handler holds the manager and the connection weakly, so it keeps neither
            // alive and reports nothing for a connection already released.
            connection->setLossHandler([weak, weakConnection](ChromecastDeviceConnection::Loss loss) {
                auto manager = weak.lock();
                auto lost = weakConnection.lock();
                if (manager && lost) manager->connectionLost(lost, loss);
            });
            self->connection_ = connection;
            self->connectionStatus_.set(kChromecastStatusConnected);
            self->device_ = connection->deviceManager()->device();
            // Volume buttons are captured only once a connection is installed; resetConnection
            // releases them.
            self->volumeChangeController_->captureVolumeButtons();
            return connection;
        },
        [weak, generation](const platform::ErrorPtr& error) -> Outcome<ChromecastDeviceConnectionPtr> {
            auto self = weak.lock();
            // A failed attempt leaves what was there before it: connected to the earlier device, or nothing.
            if (self && generation == self->connectGeneration_)
                self->connectionStatus_.set(self->connection_ ? kChromecastStatusConnected : kChromecastStatusDisconnected);
            return error;
        },
        platform::DispatchQueue::main());
}

void ChromecastManager::connectionLost(const ChromecastDeviceConnectionPtr& connection, ChromecastDeviceConnection::Loss loss) {
    // Reports from a connection that is no longer the installed one are ignored.
    if (connection != connection_) return;
    if (loss == ChromecastDeviceConnection::Loss::Device) {
        resetConnection();
    } else {
        // An application drop keeps the device connection and only clears the cast state.
        state_.set(ChromecastStateDataModel{});
    }
}

void ChromecastManager::resetConnection() {
    volumeChangeController_->releaseVolumeButtons();
    // Bumping the generation stops a connect still in flight from installing itself after this
    // reset.
    ++connectGeneration_;
    connection_.reset();
    device_.reset();
    connectionStatus_.set(kChromecastStatusDisconnected);
    state_.set(ChromecastStateDataModel{});
}

void ChromecastManager::disconnect() {
    // The local copy keeps the connection alive while its device manager disconnects, even if a
    // loss report resets connection_ during that call.
    auto connection = connection_;
    if (connection) connection->deviceManager()->disconnect(platform::cast::ApplicationOnDisconnect::Leave);
    resetConnection();
}

void ChromecastManager::loadMedia(const std::shared_ptr<ChromecastMediaDataModel>& media) {
    if (connection_) connection_->loadMedia(media);
}

void ChromecastManager::pause() {
    if (connection_) connection_->pause();
}

void ChromecastManager::resume() {
    if (connection_) connection_->resume();
}

std::optional<Promise<None>> ChromecastManager::seekToPosition(double seconds) {
    // Without a connection there is no promise to wait on, so callers get nothing rather than a
    // settled promise.
    if (!connection_) return std::nullopt;
    return connection_->seekToPosition(seconds);
}

double ChromecastManager::normalizedPosition() const { return connection_ ? connection_->normalizedPosition() : 0; }
double ChromecastManager::duration() const { return connection_ ? connection_->duration() : 0; }
std::shared_ptr<WEVChromecastPlayer> ChromecastManager::createPlayer() const {
    return WEVChromecastPlayer::initWithConnection(connection_);
}

float ChromecastManager::volume() const { return connection_ ? connection_->deviceManager()->deviceVolume() : 0; }

void ChromecastManager::setVolume(float volume) {
    if (connection_) connection_->deviceManager()->setVolume(volume);
}

float ChromecastManager::steppedVolume(float volume, bool up) {
    // Steps by 0.1 and clamps to the range 0 to 1: 0.95 up gives 1 and 0.05 down gives 0. A NaN
    // result fails next > 0 and also becomes 0.
    float next = static_cast<float>(static_cast<double>(volume) + (up ? 0.1 : -0.1));
    if (!(next > 0)) next = 0;
    if (next > 1) next = 1;
    return next;
}

void ChromecastManager::changeVolumeIncrease(bool up) {
    if (!connection_) return;
    setVolume(steppedVolume(volume(), up));
}

void ChromecastManager::playerStateDidChange(const ChromecastPlayerState& playerState) {
    state_.set(state_.value().updatedWithPlayerState(playerState.playerState));
}

void ChromecastManager::assetDetailsDidChange(const ChromecastAssetDetails& details) {
    state_.set(state_.value().updatedWithPlayerState(details.playerState));
    const auto& key = details.featureTkey;
    // An absent or empty feature key, or one equal to the current item's identifier, leaves the
    // item as it is.
    if (!key || key->empty()) return;
    const auto& item = state_.value().item;
    if (item && item->identifier() == *key) return;
    // Without a loader the item is never resolved; the titles step is optional in the same way.
    if (!itemResolver_.loadItem) return;
    std::weak_ptr<ChromecastManager> weak = weak_from_this();
    auto loadTitles = itemResolver_.loadTitles;
    itemResolver_.loadItem(*key).done(
        [weak, loadTitles](const std::shared_ptr<const ItemIdentifier>& loaded) {
            auto self = weak.lock();
            if (!self) return;
            auto withItem = self->state_.value();
            withItem.item = loaded;
            self->state_.set(withItem);
            if (!loadTitles) return;
            // Titles are loaded only after the item is stored, and are written into the state as
            // it is at that moment; each step runs on the main queue.
            loadTitles(loaded).done(
                [weak](const std::pair<std::optional<std::string>, std::optional<std::string>>& titles) {
                    auto manager = weak.lock();
                    if (!manager) return;
                    auto withTitles = manager->state_.value();
                    withTitles.title = titles.first;
                    withTitles.subtitle = titles.second;
                    manager->state_.set(withTitles);
                },
                platform::DispatchQueue::main());
        },
        platform::DispatchQueue::main());
}

}  // namespace nqv
