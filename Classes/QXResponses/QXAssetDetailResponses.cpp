/*
 * Field tables of the records that detail an asset: the people credited, ratings, genres, content
 * advisories, awards, trivia, soundtracks and their tracks, social sharing text, interactive
 * features and their metadata locations, and offerings with their windows and free periods. Each
 * table lists the keys of the fields its class declares. A field that holds another record, such
 * as imageResponse, trackResponses or alertResponses, is filled through that record's own table.
 * Adding a field means declaring its member in the class and listing it in that class's table
 * here.
 */
#include "Classes/QXResponses/QXAssetDetailResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// Each key is the member's own name, with the spelling as written, so TKey and displayOrder stay
// as they are. QXInteractiveFeatureResponse lists browseMetadataLocation and
// browseMetadataLocations as two separate keys, each filling its own member. The two trailing
// empty braces after each field list are left empty for every class in this file.
NQV_RESPONSE_CLASS_TABLE(QXPartyResponse,
    {NQV_FIELD(characterName), NQV_FIELD(credit), NQV_FIELD(name), NQV_FIELD(roleType), NQV_FIELD(TKey),
     NQV_FIELD(notes)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXPRatingResponse,
    {NQV_FIELD(ratingCode), NQV_FIELD(ratingDescription), NQV_FIELD(ratingType), NQV_FIELD(displayOrder)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXGenreResponse,
    {NQV_FIELD(name), NQV_FIELD(primary)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXContentAdvisoryResponse,
    {NQV_FIELD(code), NQV_FIELD(name)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAwardResponse,
    {NQV_FIELD(category), NQV_FIELD(award), NQV_FIELD(year), NQV_FIELD(recipient)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXTriviaResponse,
    {NQV_FIELD(summary), NQV_FIELD(triviaTypeCode), NQV_FIELD(displayOrder)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSoundTrackResponse,
    {NQV_FIELD(title), NQV_FIELD(imageResponse), NQV_FIELD(trackResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXTrackResponse,
    {NQV_FIELD(trackName), NQV_FIELD(trackNumber), NQV_FIELD(artistName), NQV_FIELD(composerName),
     NQV_FIELD(length), NQV_FIELD(sceneDescription), NQV_FIELD(notes)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSocialResponse,
    {NQV_FIELD(facebookComment), NQV_FIELD(facebookLinkText), NQV_FIELD(facebookPostdescription),
     NQV_FIELD(facebookUrl), NQV_FIELD(getglueUrl), NQV_FIELD(hashTag), NQV_FIELD(lastChangedBy),
     NQV_FIELD(lastChangedDate), NQV_FIELD(twitterPromptText), NQV_FIELD(twitterUrl), NQV_FIELD(visible)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXInteractiveFeatureResponse,
    {NQV_FIELD(interactiveFeatureType), NQV_FIELD(talentName), NQV_FIELD(talentTwitterName),
     NQV_FIELD(talentTwitterOverlay), NQV_FIELD(facebookShareText), NQV_FIELD(browseMetadataLocation),
     NQV_FIELD(browseMetadataLocations), NQV_FIELD(facebookTitleText), NQV_FIELD(facebookPostDescription),
     NQV_FIELD(twitterPromptText), NQV_FIELD(alertResponses), NQV_FIELD(addAlerts)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXBrowseMetadataLocationResponse,
    {NQV_FIELD(url), NQV_FIELD(type)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXOfferingResponse,
    {NQV_FIELD(comingSoonWindow), NQV_FIELD(whatsNewWindow), NQV_FIELD(TKey), NQV_FIELD(startDate),
     NQV_FIELD(endDate), NQV_FIELD(isFree), NQV_FIELD(freeStartDate), NQV_FIELD(freeEndDate)},
    {},
    {})

}  // namespace nqv
