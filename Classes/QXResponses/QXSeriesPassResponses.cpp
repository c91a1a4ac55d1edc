/*
 * Builds the class tables of the series-pass and watchlist reply records, each listing the fields
 * the parser may fill. No table renames a key or overrides a list's kind.
 */
#include "Classes/QXResponses/QXSeriesPassResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// The watchlist's fields are private, so its table binds the reply keys "assets" and "notFound" to
// assets_ and notFound_ by name.
NQV_RESPONSE_CLASS_TABLE(QXSeriesPassInfoResponse,
    {NQV_FIELD(seriesPassItems)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSeriesPassItemResponse,
    {NQV_FIELD(bundleName), NQV_FIELD(bundleTkey), NQV_FIELD(categoryName), NQV_FIELD(categoryTkey)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSeriesPasslistResponse,
    {NQV_FIELD(seriesPassResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSeriesPassResponse,
    {NQV_FIELD(bundleTkey), NQV_FIELD(bundleName), NQV_FIELD(offeringResponse), NQV_FIELD(categoryTkey),
     NQV_FIELD(categoryName)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXWatchlistResponse,
    {NQV_FIELD_NAMED("assets", assets_), NQV_FIELD_NAMED("notFound", notFound_)},
    {},
    {})

}  // namespace nqv
