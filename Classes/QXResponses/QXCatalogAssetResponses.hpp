#pragma once
// The records of one catalogue item: assets, items with video, products with credits, features,
// feature details, seasons, extras, and the three lists of a product browse.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAssetResponse;
class QXAwardResponse;
class QXBundleResponse;
class QXCRatingResponse;
class QXContentAdvisoryResponse;
class QXFeatureResponse;
class QXGenreResponse;
class QXImageResponse;
class QXInteractiveFeatureResponse;
class QXPartyResponse;
class QXPromotionResponse;
class QXSocialResponse;
class QXSoundTrackResponse;
class QXTriviaResponse;
class QXVideoResponse;

// The common part of every catalogue item.
class QXAssetResponse : public QXAbstractCatalogResponse {
    NQV_RESPONSE_CLASS(QXAssetResponse, QXAbstractCatalogResponse)
public:
    fields::Text shortTitle;
    fields::Text title;
    fields::Text shortSummary;
    fields::Text summary;
    fields::Text tribuneId;
    fields::Text nqvInternalId;
    fields::Text TKey;
    fields::Text assetType;
    fields::Text formatId;
    fields::Text productType;
    fields::Record<QXCRatingResponse> ratingResponse;
    fields::Date dateCreated;
    fields::Text offeringTkey;
    fields::Date startDate;
    fields::Date endDate;
    fields::Number isPCRestricted;
    fields::Number isFree;
    fields::Number hasAlert;
    fields::List<nlohmann::json> assetTagResponses;
    fields::RecordList<QXImageResponse> imageResponses;
    fields::RecordList<QXInteractiveFeatureResponse> interactiveFeatureResponses;
};

// An item that has videos.
class QXAssetVideoResponse : public QXAssetResponse {
    NQV_RESPONSE_CLASS(QXAssetVideoResponse, QXAssetResponse)
public:
    fields::RecordList<QXVideoResponse> videoResponses;
    fields::Number videoAvailable;
    fields::Text extLinkId;
    fields::Text extraType;
};

// A product with year, language, genres and credits.
class QXProductResponse : public QXAssetVideoResponse {
    NQV_RESPONSE_CLASS(QXProductResponse, QXAssetVideoResponse)
public:
    fields::Number year;
    fields::Text language;
    fields::Text subDub;
    fields::Text primaryGenre;
    fields::Text genreCode;
    fields::RecordList<QXGenreResponse> genres;
    fields::RecordList<QXPartyResponse> cast;
    fields::RecordList<QXPartyResponse> directors;
    fields::RecordList<QXPartyResponse> writers;
    fields::RecordList<QXPartyResponse> producers;
    fields::RecordList<QXPartyResponse> guestStars;
};

// A movie or an episode ("featureResponse").
class QXFeatureResponse : public QXProductResponse {
    NQV_RESPONSE_CLASS(QXFeatureResponse, QXProductResponse)
public:
    fields::Text categoryTkey;
    fields::TimeCode creditStartTime;
    fields::Number episodeInSeries;
    fields::Number episodeInSeriesDisp;
    fields::Number episodeInSeasonDisp;
    fields::Number episodeInSeason;
    fields::Number evergreen;
    fields::Number focusId;
    fields::Text season;
    fields::Number seasonal;
    fields::Number seasonNbr;
    fields::Text seasonTkey;
    fields::Text series;
    fields::Text subVersionFeatureTkey;
    fields::Text basedId;
};

// The full details of one playable item ("featureInfoResponse").
class QXFeatureInfoResponse : public QXFeatureResponse {
    NQV_RESPONSE_CLASS(QXFeatureInfoResponse, QXFeatureResponse)
public:
    fields::Text providerId;
    fields::RecordList<QXContentAdvisoryResponse> advisories;
    fields::URL prerollUrl;
    fields::RecordList<QXPromotionResponse> productExtras;
    fields::Record<QXSoundTrackResponse> soundTrack;
    fields::RecordList<QXTriviaResponse> trivia;
    fields::RecordList<QXAwardResponse> awards;
    fields::List<std::string> categoryNames;
    fields::Record<QXSocialResponse> socialResponse;
    fields::RecordList<QXFeatureResponse> previousEpisodes;
    fields::RecordList<QXFeatureResponse> nextEpisodes;
};

// A season of a series with its episodes ("bundleResponse").
class QXBundleResponse : public QXProductResponse {
    NQV_RESPONSE_CLASS(QXBundleResponse, QXProductResponse)
public:
    fields::Text categoryTkey;
    fields::Text seriesName;
    fields::Number seriesPass;
    fields::Number seasonal;
    fields::RecordList<QXAssetResponse> featureResponses;
    fields::Number seasonNbr;
    fields::Number episodeCount;
    fields::Number seasonNbrDisp;
    fields::Number episodeCountDisp;
    fields::Number inFliteEpisodeCount;
    fields::Date nextInFlightEpisodeDate;
    fields::Text nextInFlightEpisodeTitle;
};

// An extra ("promotionResponse").
class QXPromotionResponse : public QXAssetVideoResponse {
    NQV_RESPONSE_CLASS(QXPromotionResponse, QXAssetVideoResponse)
public:
    fields::Text featurePromoted;
    fields::RecordList<QXGenreResponse> genres;
    fields::Text primaryGenre;
    fields::Text series;
};

// The three lists of a product browse; each key is singular and holds a list.
class QXProductResponses : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXProductResponses, QXResponseObject)
public:
    fields::RecordList<QXFeatureResponse> featureResponse;
    fields::RecordList<QXPromotionResponse> promotionResponse;
    fields::RecordList<QXBundleResponse> bundleResponse;
};

}  // namespace nqv
