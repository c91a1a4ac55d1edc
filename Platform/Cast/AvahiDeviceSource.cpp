// Cast devices announced by mDNS ("_googlecast._tcp"), browsed through the Avahi daemon on a poll
// thread of Avahi's own; found and lost devices are posted to the scanner on the main queue.
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>

#include <map>
#include <string>

#include "Platform/Cast/DeviceScanner.hpp"
#include "Platform/Cast/DeviceSource.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"

namespace platform::cast {

namespace {

constexpr const char* kCastServiceType = "_googlecast._tcp";

// Reads the value of one key=value TXT entry. It returns empty when the key is absent, the pair
// cannot be split or the entry has no value, so callers treat empty as "not given".
std::string avahiTextValue(AvahiStringList* text, const char* key) {
    AvahiStringList* entry = avahi_string_list_find(text, key);
    if (!entry) return {};
    char* name = nullptr;
    char* value = nullptr;
    std::string result;
    if (avahi_string_list_get_pair(entry, &name, &value, nullptr) == 0 && value) result = value;
    avahi_free(name);
    avahi_free(value);
    return result;
}

// A DeviceSource backed by one Avahi threaded poll, client and service browser. open() must
// succeed before start(), and stop() releases them again.
class AvahiDeviceSource : public DeviceSource {
public:
    ~AvahiDeviceSource() override { stop(); }

    // Creates the poll loop and the client but does not start the loop. If the client fails, the
    // poll is freed, so a failed source holds nothing.
    bool open() {
        poll_ = avahi_threaded_poll_new();
        if (!poll_) return false;
        int error = 0;
        // Without the no-fail flag the client fails at once when no daemon answers.
        client_ = avahi_client_new(avahi_threaded_poll_get(poll_), AvahiClientFlags(0), nullptr, nullptr, &error);
        if (!client_) {
            avahi_threaded_poll_free(poll_);
            poll_ = nullptr;
            return false;
        }
        return true;
    }

    // The browser is created before the poll thread starts, and the scanner is stored first. Its
    // callbacks, which get this object as context, therefore see the scanner from the start.
    void start(std::weak_ptr<DeviceScanner> scanner) override {
        scanner_ = std::move(scanner);
        browser_ = avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, kCastServiceType, nullptr,
                                             AvahiLookupFlags(0), &AvahiDeviceSource::browsed, this);
        avahi_threaded_poll_start(poll_);
    }

    // The poll thread is stopped first, so no browse or resolve callback runs while the browser
    // and client are freed. The poll_ check makes a second call, such as the destructor after an
    // explicit stop, do nothing.
    void stop() override {
        if (!poll_) return;
        avahi_threaded_poll_stop(poll_);
        if (browser_) avahi_service_browser_free(browser_);
        browser_ = nullptr;
        avahi_client_free(client_);
        client_ = nullptr;
        avahi_threaded_poll_free(poll_);
        poll_ = nullptr;
    }

private:
    // Runs on the poll thread. A new service gets a resolver whose result arrives in resolved. A
    // removal is reported only for services that resolved earlier, found through idsByService_.
    // Other browser events are ignored.
    static void browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
                        const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* context) {
        auto* self = static_cast<AvahiDeviceSource*>(context);
        if (event == AVAHI_BROWSER_NEW) {
            avahi_service_resolver_new(self->client_, interface, protocol, name, type, domain, AVAHI_PROTO_UNSPEC,
                                       AvahiLookupFlags(0), &AvahiDeviceSource::resolved, self);
        } else if (event == AVAHI_BROWSER_REMOVE) {
            auto known = self->idsByService_.find(name);
            if (known == self->idsByService_.end()) return;
            // Copied before the erase, because known->second goes away with the entry.
            const std::string deviceID = known->second;
            self->idsByService_.erase(known);
            self->post([deviceID](DeviceScanner& scanner) { scanner.sourceLostDevice(deviceID); });
        }
    }

    // Runs on the poll thread. Only a successful resolution that has an address produces a device;
    // any other event just frees the resolver.
    static void resolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                         const char* name, const char*, const char*, const char*, const AvahiAddress* address,
                         uint16_t port, AvahiStringList* text, AvahiLookupResultFlags, void* context) {
        auto* self = static_cast<AvahiDeviceSource*>(context);
        if (event == AVAHI_RESOLVER_FOUND && address) {
            char host[AVAHI_ADDRESS_STR_MAX];
            avahi_address_snprint(host, sizeof host, address);
            // When the TXT record has no "id", the service name becomes the device identifier;
            // "fn" falls back to it the same way for the friendly name.
            std::string deviceID = avahiTextValue(text, "id");
            if (deviceID.empty()) deviceID = name;
            std::string friendlyName = avahiTextValue(text, "fn");
            if (friendlyName.empty()) friendlyName = name;
            auto device = std::make_shared<Device>(deviceID, friendlyName, avahiTextValue(text, "md"), host, port);
            // Recording the id under the service name lets a later REMOVE event find which device
            // to report as lost; resolving the same service again overwrites the entry.
            self->idsByService_[name] = deviceID;
            self->post([device](DeviceScanner& scanner) { scanner.sourceFoundDevice(device); });
        }
        avahi_service_resolver_free(resolver);
    }

    // Moves work from the poll thread to the main queue. The scanner is held weakly, so work that
    // arrives after the scanner is gone is dropped.
    void post(std::function<void(DeviceScanner&)> work) {
        DispatchQueue::main()->async([scanner = scanner_, work = std::move(work)] {
            if (auto held = scanner.lock()) work(*held);
        });
    }

    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    std::weak_ptr<DeviceScanner> scanner_;
    // Touched on the poll thread only.
    std::map<std::string, std::string> idsByService_;
};

}  // namespace

// Returns null when Avahi's poll or client cannot be made, so callers must check the result before
// calling start.
std::shared_ptr<DeviceSource> makeAvahiDeviceSource() {
    auto source = std::make_shared<AvahiDeviceSource>();
    if (!source->open()) return nullptr;
    return source;
}

}  // namespace platform::cast
