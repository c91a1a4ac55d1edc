#pragma once
// The records around playing a video: the playback authorisation, the free (preview) video and its
// captions, the provider lists for video, editorial clips and the unused marker record.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXCDN;
class QXCRatingResponse;
class QXClosedCaption;
class QXVideoAffiliate;

// The playback authorisation of a full programme ("videoPlaybackInfoResponse").
class QXVideoPlaybackInfoResponse : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXVideoPlaybackInfoResponse, QXResponseObject)
public:
    fields::Text TKey;
    fields::Text offeringTkey;
    fields::URL videoUrl;
    fields::URL videoUrlSD;
    fields::URL trickplayHDUrl;
    fields::URL trickplaySDUrl;
    fields::URL connectUrl;
    fields::Record<QXClosedCaption> closedCaption;
    fields::Number time;
    fields::Text playId;
    fields::Text sessionKey;
};

// A free (preview) video ("adaptiveVideoResponse"). `bitrate` names no element kind (the one
// exception in the list tables): a list given there comes out empty, after the parser's report.
class QXAdaptiveVideoResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXAdaptiveVideoResponse, QXAbstractCatalogResponse)
public:
    fields::Text TKey;
    fields::Text offeringTkey;
    fields::Text assetTitle;
    fields::Text assetExternalId;
    fields::Record<QXCRatingResponse> ratingResponse;
    fields::URL videoUrl;
    fields::URL videoUrlSD;
    fields::URL trickplayHDUrl;
    fields::URL trickplaySDUrl;
    fields::URL connectUrl;
    fields::List<nlohmann::json> bitrate;
    fields::Record<QXClosedCaption> closedCaption;
    fields::Text videoType;
    fields::Text audioType;
};

// The captions of a video.
class QXClosedCaption : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXClosedCaption, QXResponseObject)
public:
    fields::List<std::string> languages;
    fields::URL resourceURl;
    fields::Text externalId;
};

// Providers and bit rates for video ("affiliateVideoInfoResponse").
class QXAffiliateVideoInfoResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXAffiliateVideoInfoResponse, QXAbstractCatalogResponse)
public:
    fields::RecordList<QXVideoAffiliate> affiliates;
    fields::RecordList<QXVideoAffiliate> previewAffiliates;
    fields::RecordList<QXVideoAffiliate> freeContentAffiliates;
    fields::List<Number> previewBitrates;
    fields::List<Number> bitrates;
    fields::URL prerollUrl;
};

// One provider's delivery networks.
class QXVideoAffiliate : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXVideoAffiliate, QXResponseObject)
public:
    fields::Text defaultCDN;
    fields::Text code;
    fields::RecordList<QXCDN> cdns;
};

// One content delivery network.
class QXCDN : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXCDN, QXResponseObject)
public:
    fields::Text code;
};

// An editorial video clip.
class QXAdminVideoClipResponse : public QXAbstractAdminUIResponse {
    NQV_RESPONSE_CLASS(QXAdminVideoClipResponse, QXAbstractAdminUIResponse)
public:
    fields::Text _description;
    fields::Text did;
    fields::URL resourceUrl;
    fields::Text TKey;
    fields::Text videoClipClass;
};

// A marker record that no reply of this system yields.
class QXMarker : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXMarker, QXResponseObject)
public:
    fields::Text offering;
    fields::Number time;
    fields::Text user;
};

}  // namespace nqv
