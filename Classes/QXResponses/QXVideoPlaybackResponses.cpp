/*
 * Builds the class tables of the playback, preview video, caption, provider, network, clip and
 * marker records, each listing the fields the parser may fill. Only two tables differ from the
 * defaults: the clip renames one reply key, and the preview video gives one list no element kind.
 */
#include "Classes/QXResponses/QXVideoPlaybackResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// The clip's reply key "description" is stored in its field _description. The nullopt entry for
// "bitrate" leaves that list with no element kind, so a list given there is reported and stored
// empty.
NQV_RESPONSE_CLASS_TABLE(QXVideoPlaybackInfoResponse,
    {NQV_FIELD(TKey), NQV_FIELD(offeringTkey), NQV_FIELD(videoUrl), NQV_FIELD(videoUrlSD),
     NQV_FIELD(trickplayHDUrl), NQV_FIELD(trickplaySDUrl), NQV_FIELD(connectUrl), NQV_FIELD(closedCaption),
     NQV_FIELD(time), NQV_FIELD(playId), NQV_FIELD(sessionKey)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAdaptiveVideoResponse,
    {NQV_FIELD(TKey), NQV_FIELD(offeringTkey), NQV_FIELD(assetTitle), NQV_FIELD(assetExternalId),
     NQV_FIELD(ratingResponse), NQV_FIELD(videoUrl), NQV_FIELD(videoUrlSD), NQV_FIELD(trickplayHDUrl),
     NQV_FIELD(trickplaySDUrl), NQV_FIELD(connectUrl), NQV_FIELD(bitrate), NQV_FIELD(closedCaption),
     NQV_FIELD(videoType), NQV_FIELD(audioType)},
    {},
    {{"bitrate", std::nullopt}})

NQV_RESPONSE_CLASS_TABLE(QXClosedCaption,
    {NQV_FIELD(languages), NQV_FIELD(resourceURl), NQV_FIELD(externalId)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAffiliateVideoInfoResponse,
    {NQV_FIELD(affiliates), NQV_FIELD(previewAffiliates), NQV_FIELD(freeContentAffiliates),
     NQV_FIELD(previewBitrates), NQV_FIELD(bitrates), NQV_FIELD(prerollUrl)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXVideoAffiliate,
    {NQV_FIELD(defaultCDN), NQV_FIELD(code), NQV_FIELD(cdns)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXCDN,
    {NQV_FIELD(code)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAdminVideoClipResponse,
    {NQV_FIELD(_description), NQV_FIELD(did), NQV_FIELD(resourceUrl), NQV_FIELD(TKey),
     NQV_FIELD(videoClipClass)},
    {{"description", "_description"}},
    {})

NQV_RESPONSE_CLASS_TABLE(QXMarker,
    {NQV_FIELD(offering), NQV_FIELD(time), NQV_FIELD(user)},
    {},
    {})

}  // namespace nqv
