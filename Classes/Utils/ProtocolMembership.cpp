/*
 * Answers whether an operation name is declared by an interface descriptor or by any descriptor it
 * extends. Descriptors sit in a process-wide map keyed by name and guarded by a mutex, holding
 * pointers the map does not own. The built-in root "NSObject" descriptor is answered before the
 * map is consulted. `protocolNamed` resolves the name and hands off to `protocol`, which logs and
 * returns false on a missing argument. Otherwise `protocol` calls `declares`, which searches the
 * four lists and then recurses into the extended descriptors.
 */
#include "Classes/Utils/ProtocolMembership.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, const ProtocolDescriptor*> byName;
};

// A function-local static is built on first use, which C++11 makes thread-safe. This also
// sidesteps initialisation order across translation units.
Registry& registry() {
    static Registry instance;
    return instance;
}

// The search is depth-first. For example, a descriptor that lists the root in `extends` finds
// "debugDescription" in the root's optional instance list.
bool declares(const ProtocolDescriptor& protocol, const std::string& selector) {
    auto in = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), selector) != list.end();
    };
    // Required, then optional instance operations; then required, then optional class operations.
    if (in(protocol.requiredInstanceMethods) || in(protocol.optionalInstanceMethods) ||
        in(protocol.requiredClassMethods) || in(protocol.optionalClassMethods)) {
        return true;
    }
    // Null entries in `extends` are skipped rather than dereferenced.
    return std::any_of(protocol.extends.begin(), protocol.extends.end(),
                       [&](const ProtocolDescriptor* base) { return base && declares(*base, selector); });
}

}  // namespace

const ProtocolDescriptor& ProtocolMembership::rootObjectProtocol() {
    static const ProtocolDescriptor root{
        "NSObject",
        {"isEqual:", "hash", "superclass", "class", "self", "performSelector:", "performSelector:withObject:",
         "performSelector:withObject:withObject:", "isProxy", "isKindOfClass:", "isMemberOfClass:",
         "conformsToProtocol:", "respondsToSelector:", "retain", "release", "autorelease", "retainCount", "zone",
         "description"},
        {"debugDescription"},
        {},
        {},
        {}};
    return root;
}

void ProtocolMembership::registerProtocol(const ProtocolDescriptor* protocol) {
    if (!protocol) return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a second descriptor under the same name replaces the first.
    r.byName[protocol->name] = protocol;
}

const ProtocolDescriptor* ProtocolMembership::protocolWithName(const std::string& name) {
    // The root name is matched first, so a registered descriptor named "NSObject" is never
    // returned.
    if (name == rootObjectProtocol().name) return &rootObjectProtocol();
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = r.byName.find(name);
    // An unknown name gives nullptr, which `protocol` then reports as a missing protocol.
    return found == r.byName.end() ? nullptr : found->second;
}

bool ProtocolMembership::protocol(const ProtocolDescriptor* protocol, const std::string* selector) {
    if (!protocol) {
        platform::logMessage(platform::LogLevel::Error, platform::invalidParameterMessage("protocol"));
        return false;
    }
    // The protocol is checked before the selector, so when both are missing only the protocol is
    // logged.
    if (!selector) {
        platform::logMessage(platform::LogLevel::Error, platform::invalidParameterMessage("selector"));
        return false;
    }
    return declares(*protocol, *selector);
}

bool ProtocolMembership::protocolNamed(const std::string& name, const std::string* selector) {
    return protocol(protocolWithName(name), selector);
}

}  // namespace nqv
