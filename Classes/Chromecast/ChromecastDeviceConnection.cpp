/*
 * Wraps a cast device manager; initWithDevice creates it, adds the channels and starts connecting.
 * The manager's delegate callbacks settle two one-shot providers: promise_ for the device
 * connection, and sessionPromise_ for an awaited application launch. connectToDevice waits on the
 * first and then asks for the launch. loadMedia waits on the second when the application is not
 * running, then sends the load through the media channel. Transport commands pass straight to the
 * media channel.
 */
#include "Classes/Chromecast/ChromecastDeviceConnection.hpp"

#include "Classes/Chromecast/ChromecastMediaDataModel.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/NQVPromise/NQVPromise.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

namespace cast = platform::cast;

// Matches are exact and case-sensitive; any other value, an empty string included, gets the
// production id.
std::string ChromecastDeviceConnection::chromecastAppIDForEnvironment(const std::string& environment) {
    if (environment == "Prod") return kNQVChromecastID;
    if (environment == "Dev") return kNQVChromecastIDDev;
    if (environment == "QA") return kNQVChromecastIDQA;
    return kNQVChromecastID;
}

std::string ChromecastDeviceConnection::chromecastAppID() {
    return chromecastAppIDForEnvironment(AppConfiguration::chromecastEnvironment());
}

ChromecastDeviceConnectionPtr ChromecastDeviceConnection::initWithDevice(const ChromecastDevicePtr& device) {
    ChromecastDeviceConnectionPtr connection(new ChromecastDeviceConnection());
    connection->deviceManager_ = cast::DeviceManager::make(device, platform::Bundle::main().bundleIdentifier());
    // The delegate and the custom channel are in place before connect, so the first connection
    // report already reaches this object.
    connection->deviceManager_->setDelegate(connection);
    connection->mediaControlChannel_ = NQVMediaChannel::initWithDeviceManager(connection->deviceManager_);
    connection->nqvChannel_ = std::make_shared<NQVCastChannel>();
    connection->deviceManager_->addChannel(connection->nqvChannel_);
    connection->deviceManager_->connect();
    return connection;
}

Promise<ChromecastDeviceConnectionPtr> ChromecastDeviceConnection::connectToDevice(const ChromecastDevicePtr& device) {
    auto connection = initWithDevice(device);
    // The step keeps the connection until the device answers (the connect times out, so it does).
    return connection->promise_->promise().then(
        [connection](const ChromecastDeviceConnectionPtr& connected) {
            // The launch is only requested here; the application's start is reported later through
            // deviceManagerDidConnectToApplication.
            if (connected) connected->deviceManager_->launchApplication(chromecastAppID());
            return connected;
        },
        platform::DispatchQueue::main());
}

std::string ChromecastDeviceConnection::deviceName() const {
    const auto& device = deviceManager_->device();
    return device ? device->friendlyName() : std::string();
}

void ChromecastDeviceConnection::setStateDelegate(std::weak_ptr<ChromecastStateDelegate> delegate) {
    stateDelegate_ = delegate;
    // The same weak delegate is also handed to the custom channel.
    nqvChannel_->setStateDelegate(std::move(delegate));
}

Promise<ChromecastDeviceConnectionPtr> ChromecastDeviceConnection::loadMedia(const std::shared_ptr<ChromecastMediaDataModel>& media) {
    // Null media sends nothing and resolves at once with this connection.
    if (!media) return Promise<ChromecastDeviceConnectionPtr>::fulfilled(shared_from_this());
    cast::MediaMetadata metadata;
    metadata.metadataType = cast::kMediaMetadataTypeMovie;
    if (media->title()) metadata.setString(cast::kMetadataKeyTitle, *media->title());
    cast::MediaInformation information;
    // Without a feature key the content id is empty; the stream type, content type and movie
    // metadata type are fixed.
    information.contentID = media->featureTkey().value_or("");
    information.streamType = cast::MediaStreamType::None;
    information.contentType = "video/mp4";
    information.metadata = metadata;
    nlohmann::json customData = media->serialize();
    // The load goes to this device, whatever device the media was described for.
    if (deviceManager_->device()) customData["deviceId"] = deviceManager_->device()->deviceID();

    Promise<ChromecastDeviceConnectionPtr> start = Promise<ChromecastDeviceConnectionPtr>::fulfilled(shared_from_this());
    // When the receiver application is not running, a fresh session provider replaces any pending
    // one. The load then waits until deviceManagerDidConnectToApplication fulfils it.
    if (!applicationRunning_) {
        sessionPromise_ = PromiseProvider<ChromecastDeviceConnectionPtr>();
        start = sessionPromise_->promise();
        deviceManager_->launchApplication(chromecastAppID());
    }
    // The channel is held weakly, so a channel released before the step runs gets no load; the
    // chain still resolves with the connection.
    std::weak_ptr<NQVMediaChannel> weakChannel = mediaControlChannel_;
    return start.then(
        [weakChannel, information, customData](const ChromecastDeviceConnectionPtr& connection) {
            if (auto channel = weakChannel.lock()) {
                // The load's own outcome is only logged: the returned promise fulfils once the
                // load is sent, not once the device has loaded it.
                channel->loadMedia(information, true, 0, customData).done([](const None&) {
                    platform::logMessage(platform::LogLevel::Info, "Successful loadMedia promise fulfillment");
                });
            }
            return connection;
        },
        platform::DispatchQueue::main());
}

Promise<None> ChromecastDeviceConnection::pause() { return mediaControlChannel_->pause(); }
Promise<None> ChromecastDeviceConnection::resume() { return mediaControlChannel_->resume(); }
Promise<None> ChromecastDeviceConnection::seekToPosition(double seconds) { return mediaControlChannel_->seekToPosition(seconds); }

double ChromecastDeviceConnection::normalizedPosition() const {
    const double length = mediaControlChannel_->duration();
    // Gives position as a fraction of duration: 30 s of 120 s gives 0.25, and a zero duration
    // gives 0 instead of dividing by zero.
    return length == 0 ? 0 : mediaControlChannel_->position() / length;
}

double ChromecastDeviceConnection::duration() const { return mediaControlChannel_->duration(); }

void ChromecastDeviceConnection::deviceManagerDidConnect(cast::DeviceManager&) {
    platform::logFormat(platform::LogLevel::Info, "{} did connect", deviceName());
    if (!promise_) return;
    // The provider is taken out and cleared before it is settled, so a repeated connect report
    // finds nothing and the connection is fulfilled only once.
    auto settled = std::move(*promise_);
    promise_.reset();
    settled.fulfill(shared_from_this());
}

void ChromecastDeviceConnection::deviceManagerDidFailToConnect(cast::DeviceManager&, const platform::ErrorPtr& error) {
    platform::logFormat(platform::LogLevel::Info, "{} failed to connect: {}", deviceName(), error ? error->localizedDescription() : "");
    if (!promise_) return;
    auto settled = std::move(*promise_);
    promise_.reset();
    // Rejects connectToDevice's chain with the device manager's error.
    settled.reject(error);
}

void ChromecastDeviceConnection::deviceManagerDidDisconnect(cast::DeviceManager&, const platform::ErrorPtr& error) {
    platform::logFormat(platform::LogLevel::Info, "{} disconnected: {}", deviceName(), error ? error->localizedDescription() : "");
    // A device drop also ends the application and drops any awaited launch, then tells the owner
    // so it can reset its state.
    applicationRunning_ = false;
    sessionPromise_.reset();
    if (lossHandler_) lossHandler_(Loss::Device);
}

// Suspend and resume change no state here; they are only logged.
void ChromecastDeviceConnection::deviceManagerDidSuspendConnection(cast::DeviceManager&, int) { platform::logMessage(""); }
void ChromecastDeviceConnection::deviceManagerDidResumeConnection(cast::DeviceManager&, bool) { platform::logMessage(""); }

void ChromecastDeviceConnection::deviceManagerDidConnectToApplication(cast::DeviceManager&, const cast::ApplicationMetadata&,
                                                                      const std::string&, bool) {
    applicationRunning_ = true;
    // Releases a loadMedia that is waiting on the launch, then asks the custom channel for the
    // asset detail.
    if (sessionPromise_) {
        auto session = std::move(*sessionPromise_);
        sessionPromise_.reset();
        session.fulfill(shared_from_this());
    }
    nqvChannel_->loadAssetDetail();
    platform::logFormat(platform::LogLevel::Info, "{} did connect to application", deviceName());
}

void ChromecastDeviceConnection::deviceManagerDidFailToConnectToApplication(cast::DeviceManager&, const platform::ErrorPtr& error) {
    // An awaited launch is rejected and cleared, so a loadMedia waiting on it does not go on, and
    // the next loadMedia asks for a launch again.
    if (sessionPromise_) {
        auto session = std::move(*sessionPromise_);
        sessionPromise_.reset();
        static_cast<NQVPromiseProvider*>(session.core().get())->reject();
    }
    applicationRunning_ = false;
    platform::logFormat(platform::LogLevel::Info, "{} failed to connect to application: {}", deviceName(),
                        error ? error->localizedDescription() : "");
}

void ChromecastDeviceConnection::deviceManagerDidDisconnectFromApplication(cast::DeviceManager&, const platform::ErrorPtr& error) {
    // An application drop keeps the device connection; the owner hears Loss::Application.
    sessionPromise_.reset();
    applicationRunning_ = false;
    platform::logFormat(platform::LogLevel::Info, "{} disconnected from application: {}", deviceName(),
                        error ? error->localizedDescription() : "");
    if (lossHandler_) lossHandler_(Loss::Application);
}

void ChromecastDeviceConnection::deviceManagerDidFailToStopApplication(cast::DeviceManager&, const platform::ErrorPtr& error) {
    // Failures to stop the application, like status reports below, are only logged.
    platform::logFormat(platform::LogLevel::Info, "{} failed to stop application: {}", deviceName(), error ? error->localizedDescription() : "");
}

void ChromecastDeviceConnection::deviceManagerDidReceiveStatusForApplication(cast::DeviceManager&, const cast::ApplicationMetadata& metadata) {
    platform::logFormat(platform::LogLevel::Debug, "{} received status for application: {}", deviceName(), metadata.applicationID);
}

}  // namespace nqv
