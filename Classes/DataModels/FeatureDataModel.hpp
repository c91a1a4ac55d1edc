#pragma once
// A full programme: the playable asset with its year, credit start time, genre, language, credits
// by role ("Cast", "Director", "Writer", "Producer", "Guest Star") and, when built from a
// feature-details record, its extras. Its kinds are MovieDataModel, EpisodeDataModel and
// ExtraDataModel. Immutable once built; see ItemDataModel.hpp.
//
// Building runs the feature-record step through a virtual call on the finished object, so that an
// episode's own step runs too when it is built from a feature-details record.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/QXResponses/NQVTimeCode.hpp"
#include "Classes/QXResponses/Number.hpp"

namespace nqv {

class ExtraDataModel;
class QXFeatureInfoResponse;
class QXFeatureResponse;
class QXPartyResponse;

class FeatureDataModel : public VideoAssetDataModel {
    NQV_MODEL_CLASS(FeatureDataModel, VideoAssetDataModel)
public:
    using Credits = std::map<std::string, std::vector<std::shared_ptr<const CreditDataModel>>>;
    using Extras = std::vector<std::shared_ptr<const ExtraDataModel>>;

    static std::shared_ptr<const FeatureDataModel> initWithQXFeatureResponse(const QXFeatureResponse& record,
                                                                             const std::shared_ptr<const ImageList>& images,
                                                                             const QXDeviceSession* deviceSession);
    static std::shared_ptr<const FeatureDataModel> initWithQXFeatureInfoResponse(
        const QXFeatureInfoResponse& record, const std::shared_ptr<const ImageList>& images,
        const QXDeviceSession* deviceSession);
    // A movie or an episode built from a feature-details record without extra images; null with
    // "Unknown asset type" for any other kind.
    static std::shared_ptr<const FeatureDataModel> dataModelWithQXFeatureInfoResponse(const QXFeatureInfoResponse& record,
                                                                                      const QXDeviceSession* deviceSession);

    // Absent when the record has none or its year is 0.
    const std::optional<Number>& year() const { return year_; }
    // One extra per promotion record of a feature-details record; absent otherwise.
    const std::optional<Extras>& extras() const { return extras_; }
    const std::optional<NQVTimeCode>& creditStartTime() const { return creditStartTime_; }
    // Role name -> credits in record order; absent when no role has a party (never empty).
    const std::optional<Credits>& credits() const { return credits_; }
    const std::optional<std::string>& genre() const { return genre_; }
    const std::optional<std::string>& language() const { return language_; }

protected:
    FeatureDataModel() = default;
    FeatureDataModel(const FeatureDataModel&) = default;

    // The video-asset fields, then the feature fields (no extras).
    virtual void buildFromFeatureResponse(const QXFeatureResponse& record, const std::shared_ptr<const ImageList>& images,
                                          const QXDeviceSession* deviceSession);
    // The feature-record step (through the virtual call), then the extras.
    virtual void buildFromFeatureInfoResponse(const QXFeatureInfoResponse& record,
                                              const std::shared_ptr<const ImageList>& images,
                                              const QXDeviceSession* deviceSession);

    // A model of the kind built from a feature or feature-details record.
    template <typename Kind>
    static std::shared_ptr<const Kind> buildKind(const QXFeatureResponse& record, const std::shared_ptr<const ImageList>& images,
                                                 const QXDeviceSession* deviceSession) {
        auto model = ModelAccess::make<Kind>();
        static_cast<FeatureDataModel&>(*model).buildFromFeatureResponse(record, images, deviceSession);
        return model;
    }
    template <typename Kind>
    static std::shared_ptr<const Kind> buildKind(const QXFeatureInfoResponse& record,
                                                 const std::shared_ptr<const ImageList>& images,
                                                 const QXDeviceSession* deviceSession) {
        auto model = ModelAccess::make<Kind>();
        static_cast<FeatureDataModel&>(*model).buildFromFeatureInfoResponse(record, images, deviceSession);
        return model;
    }

private:
    std::optional<Number> year_;
    std::optional<Extras> extras_;
    std::optional<NQVTimeCode> creditStartTime_;
    std::optional<Credits> credits_;
    std::optional<std::string> genre_;
    std::optional<std::string> language_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("year", year_), NQV_MODEL_FIELD("extras", extras_),
                     NQV_MODEL_FIELD("creditStartTime", creditStartTime_), NQV_MODEL_FIELD("credits", credits_),
                     NQV_MODEL_FIELD("genre", genre_), NQV_MODEL_FIELD("language", language_))
};

// Appends to `credits` one credit per party record under the role name, in order (the list is
// made with its first credit, so a role without parties has no key).
void AddCreditsToMap(FeatureDataModel::Credits& credits, const std::optional<std::vector<RecordRef<QXPartyResponse>>>& parties,
                     const std::string& role);

using FeatureDataModelPtr = std::shared_ptr<const FeatureDataModel>;

}  // namespace nqv

// Every user of a feature's field table needs the extra complete: an extra is itself a feature, so
// it can only be included after the feature.
#include "Classes/DataModels/ExtraDataModel.hpp"
