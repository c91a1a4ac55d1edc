#pragma once
// This device's identity, shaped as an item identifier so that it travels wherever one can:
// data type "device", content key the per-installation device identifier, `code` ("IPAD" on a
// tablet, else "IPHONE") and `model` (the hardware machine name). One shared instance per
// process, created at the first thisDevice() call (safe from any thread) and not changed after,
// so it may be read from any queue. The context and the session hold the same instance.

#include <memory>
#include <string>

#include "Classes/DataModels/ItemIdentifier.hpp"

namespace nqv {

class NQVDevice : public ItemIdentifier {
public:
    // The shared instance; its values are read once per process.
    static std::shared_ptr<NQVDevice> thisDevice();

    // Every field empty; thisDevice() fills the shared one.
    NQVDevice() = default;

    const std::string& code() const { return code_; }
    void setCode(std::string code) { code_ = std::move(code); }
    const std::string& model() const { return model_; }
    void setModel(std::string model) { model_ = std::move(model); }

private:
    std::string code_;
    std::string model_;
};

using NQVDevicePtr = std::shared_ptr<NQVDevice>;

}  // namespace nqv
