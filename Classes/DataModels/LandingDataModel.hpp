#pragma once
// A landing page: its sections in reply order, each with the item models of its contents. A
// landing page is expected to have exactly one section; any other count writes "unexpected
// multiple sections" and keeps them all. Immutable once built and shared as
// std::shared_ptr<const LandingDataModel>; any thread may read it. Equality, hash, copy and
// archiving come from the model mechanism.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/DataModels/LandingSectionDataModel.hpp"
#include "Classes/DataModels/ModelSerialization.hpp"

namespace nqv {

class QXDeviceSession;
class QXLandingResponse;

class LandingDataModel : public ModelObject {
    NQV_MODEL_CLASS(LandingDataModel, ModelObject)
public:
    using Sections = std::vector<std::shared_ptr<const LandingSectionDataModel>>;

    static std::shared_ptr<const LandingDataModel> initWithQXLandingResponse(const QXLandingResponse& landing,
                                                                             const QXDeviceSession* deviceSession);

    // Absent when the reply has no tray or the tray no section list.
    const std::optional<Sections>& sections() const { return sections_; }

protected:
    LandingDataModel() = default;
    LandingDataModel(const LandingDataModel&) = default;

private:
    std::optional<Sections> sections_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("sections", sections_))
};

using LandingDataModelPtr = std::shared_ptr<const LandingDataModel>;

}  // namespace nqv
