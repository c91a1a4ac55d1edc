#pragma once
// The small records that hang off the catalogue asset records: credits, genres, advisories, awards,
// trivia, sound tracks and tracks, social texts, interactive features and their metadata locations,
// offering windows, and the unused rating entry.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAlertResponse;
class QXBrowseMetadataLocationResponse;
class QXImageResponse;
class QXTrackResponse;

// One credited person.
class QXPartyResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXPartyResponse, QXAbstractCatalogResponse)
public:
    fields::Text characterName;
    fields::Text credit;
    fields::Text name;
    fields::Text roleType;
    fields::Text TKey;
    fields::Text notes;
};

// A rating entry; no reply builds one.
class QXPRatingResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXPRatingResponse, QXAbstractProfileResponse)
public:
    fields::Text ratingCode;
    fields::Text ratingDescription;
    fields::Text ratingType;
    fields::Number displayOrder;
};

// One genre of a product or extra.
class QXGenreResponse : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXGenreResponse, QXResponseObject)
public:
    fields::Text name;
    fields::Number primary;
};

// One content advisory of a feature.
class QXContentAdvisoryResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXContentAdvisoryResponse, QXAbstractCatalogResponse)
public:
    fields::Text code;
    fields::Text name;
};

// One award of a feature.
class QXAwardResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXAwardResponse, QXAbstractCatalogResponse)
public:
    fields::Text category;
    fields::Text award;
    fields::Number year;
    fields::Text recipient;
};

// One trivia item of a feature.
class QXTriviaResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXTriviaResponse, QXAbstractCatalogResponse)
public:
    fields::Text summary;
    fields::Text triviaTypeCode;
    fields::Number displayOrder;
};

// The sound track of a feature.
class QXSoundTrackResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXSoundTrackResponse, QXAbstractCatalogResponse)
public:
    fields::Text title;
    fields::Record<QXImageResponse> imageResponse;
    fields::RecordList<QXTrackResponse> trackResponses;
};

// One track of a sound track.
class QXTrackResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXTrackResponse, QXAbstractCatalogResponse)
public:
    fields::Text trackName;
    fields::Number trackNumber;
    fields::Text artistName;
    fields::Text composerName;
    fields::Number length;
    fields::Text sceneDescription;
    fields::Text notes;
};

// Sharing texts and links of a feature, landing page or product browse ("facebookPostdescription" with
// a lower-case d).
class QXSocialResponse : public QXAbstractAdminUIResponse {
    NQV_RESPONSE_CLASS(QXSocialResponse, QXAbstractAdminUIResponse)
public:
    fields::Text facebookComment;
    fields::Text facebookLinkText;
    fields::Text facebookPostdescription;
    fields::URL facebookUrl;
    fields::URL getglueUrl;
    fields::Text hashTag;
    fields::Text lastChangedBy;
    fields::Date lastChangedDate;
    fields::Text twitterPromptText;
    fields::URL twitterUrl;
    fields::Number visible;
};

// One interactive feature of an asset ("facebookPostDescription" with an upper-case D).
class QXInteractiveFeatureResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXInteractiveFeatureResponse, QXAbstractCatalogResponse)
public:
    fields::Text interactiveFeatureType;
    fields::Text talentName;
    fields::Text talentTwitterName;
    fields::Text talentTwitterOverlay;
    fields::Text facebookShareText;
    fields::URL browseMetadataLocation;
    fields::RecordList<QXBrowseMetadataLocationResponse> browseMetadataLocations;
    fields::Text facebookTitleText;
    fields::Text facebookPostDescription;
    fields::Text twitterPromptText;
    fields::RecordList<QXAlertResponse> alertResponses;
    fields::Number addAlerts;
};

// One typed metadata address of an interactive feature.
class QXBrowseMetadataLocationResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXBrowseMetadataLocationResponse, QXAbstractCatalogResponse)
public:
    fields::URL url;
    fields::Text type;
};

// The availability windows of one offering.
class QXOfferingResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXOfferingResponse, QXAbstractCatalogResponse)
public:
    fields::Number comingSoonWindow;
    fields::Number whatsNewWindow;
    fields::Text TKey;
    fields::Date startDate;
    fields::Date endDate;
    fields::Number isFree;
    fields::Date freeStartDate;
    fields::Date freeEndDate;
};

}  // namespace nqv
