/*
 * Creates this device's shared identity once per process from the platform's identifier, code and
 * model.
 */
#include "Classes/Session/NQVDevice.hpp"

#include <mutex>

#include "Classes/Configuration/PlatformUtilities.hpp"

namespace nqv {

std::shared_ptr<NQVDevice> NQVDevice::thisDevice() {
    static std::once_flag once;
    static std::shared_ptr<NQVDevice> device;
    // call_once makes concurrent first callers wait for a single initialiser, so every caller gets
    // the same filled instance.
    std::call_once(once, [] {
        auto created = std::make_shared<NQVDevice>();
        created->setDataType("device");
        created->setIdentifier(PlatformUtilities::deviceIdentifier());
        created->setCode(PlatformUtilities::deviceCode());
        created->setModel(PlatformUtilities::deviceModel());
        device = std::move(created);
    });
    // Later calls skip the initialiser and return the same pointer.
    return device;
}

}  // namespace nqv
