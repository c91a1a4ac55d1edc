/*
 * Registers the field tables of the catalogue item records, one table per class, each naming only
 * the fields that class declares itself. Base fields are found by walking the superclass chain, so
 * a "title" key in a QXFeatureInfoResponse reply is searched through QXFeatureResponse,
 * QXProductResponse and QXAssetVideoResponse before QXAssetResponse supplies it. Both trailing
 * tables are empty throughout, so no key is renamed and each list's element kind comes from its
 * member type.
 */
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// Every other class tabled here except QXProductResponses derives from QXAssetResponse, so these
// 21 fields reach all of them. QXFeatureResponse and QXBundleResponse are siblings under
// QXProductResponse, which is why each tables its own categoryTkey, seasonal and seasonNbr.
NQV_RESPONSE_CLASS_TABLE(QXAssetResponse,
    {NQV_FIELD(shortTitle), NQV_FIELD(title), NQV_FIELD(shortSummary), NQV_FIELD(summary),
     NQV_FIELD(tribuneId), NQV_FIELD(nqvInternalId), NQV_FIELD(TKey), NQV_FIELD(assetType),
     NQV_FIELD(formatId), NQV_FIELD(productType), NQV_FIELD(ratingResponse), NQV_FIELD(dateCreated),
     NQV_FIELD(offeringTkey), NQV_FIELD(startDate), NQV_FIELD(endDate), NQV_FIELD(isPCRestricted),
     NQV_FIELD(isFree), NQV_FIELD(hasAlert), NQV_FIELD(assetTagResponses), NQV_FIELD(imageResponses),
     NQV_FIELD(interactiveFeatureResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAssetVideoResponse,
    {NQV_FIELD(videoResponses), NQV_FIELD(videoAvailable), NQV_FIELD(extLinkId), NQV_FIELD(extraType)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXProductResponse,
    {NQV_FIELD(year), NQV_FIELD(language), NQV_FIELD(subDub), NQV_FIELD(primaryGenre),
     NQV_FIELD(genreCode), NQV_FIELD(genres), NQV_FIELD(cast), NQV_FIELD(directors), NQV_FIELD(writers),
     NQV_FIELD(producers), NQV_FIELD(guestStars)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXFeatureResponse,
    {NQV_FIELD(categoryTkey), NQV_FIELD(creditStartTime), NQV_FIELD(episodeInSeries),
     NQV_FIELD(episodeInSeriesDisp), NQV_FIELD(episodeInSeasonDisp), NQV_FIELD(episodeInSeason),
     NQV_FIELD(evergreen), NQV_FIELD(focusId), NQV_FIELD(season), NQV_FIELD(seasonal),
     NQV_FIELD(seasonNbr), NQV_FIELD(seasonTkey), NQV_FIELD(series), NQV_FIELD(subVersionFeatureTkey),
     NQV_FIELD(basedId)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXFeatureInfoResponse,
    {NQV_FIELD(providerId), NQV_FIELD(advisories), NQV_FIELD(prerollUrl), NQV_FIELD(productExtras),
     NQV_FIELD(soundTrack), NQV_FIELD(trivia), NQV_FIELD(awards), NQV_FIELD(categoryNames),
     NQV_FIELD(socialResponse), NQV_FIELD(previousEpisodes), NQV_FIELD(nextEpisodes)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXBundleResponse,
    {NQV_FIELD(categoryTkey), NQV_FIELD(seriesName), NQV_FIELD(seriesPass), NQV_FIELD(seasonal),
     NQV_FIELD(featureResponses), NQV_FIELD(seasonNbr), NQV_FIELD(episodeCount), NQV_FIELD(seasonNbrDisp),
     NQV_FIELD(episodeCountDisp), NQV_FIELD(inFliteEpisodeCount), NQV_FIELD(nextInFlightEpisodeDate),
     NQV_FIELD(nextInFlightEpisodeTitle)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXPromotionResponse,
    {NQV_FIELD(featurePromoted), NQV_FIELD(genres), NQV_FIELD(primaryGenre), NQV_FIELD(series)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXProductResponses,
    {NQV_FIELD(featureResponse), NQV_FIELD(promotionResponse), NQV_FIELD(bundleResponse)},
    {},
    {})

}  // namespace nqv
