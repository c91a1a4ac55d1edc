/*
 * Builds a landing page model from a landing reply by turning each section record of its tray into
 * a section model, in reply order.
 */
#include "Classes/DataModels/LandingDataModel.hpp"

#include "Classes/QXResponses/QXLandingResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

// Defines equality, hash, copy and archiving from the class's field table.
NQV_MODEL_IMPLEMENTATION(LandingDataModel)

std::shared_ptr<const LandingDataModel> LandingDataModel::initWithQXLandingResponse(const QXLandingResponse& landing,
                                                                                    const QXDeviceSession* deviceSession) {
    auto model = ModelAccess::make<LandingDataModel>();
    // Null section references are skipped. The sections stay absent when the tray or its list is
    // missing, and that absence also triggers the warning below.
    auto tray = landing.trayResponse.get();
    if (tray && tray->sections) {
        Sections sections;
        for (const auto& reference : *tray->sections) {
            if (auto section = reference.get()) {
                sections.push_back(LandingSectionDataModel::initWithQXSectionResponse(*section, deviceSession));
            }
        }
        model->sections_ = std::move(sections);
    }
    // Screens that show one section take the first; the list screens show them all.
    if (!model->sections_ || model->sections_->size() != 1) {
        platform::logMessage(platform::LogLevel::Warning, "unexpected multiple sections");
    }
    return model;
}

}  // namespace nqv
