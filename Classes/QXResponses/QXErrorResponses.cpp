/*
 * Builds the parser class tables of the error body, one error record and the alert record, each
 * made once on the first staticClass call and never freed.
 */
#include "Classes/QXResponses/QXErrorResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// Items of errors that are not records are dropped when the list is stored; on the alert, the
// reply key "description" fills _description.
NQV_RESPONSE_CLASS_TABLE(QXErrorResponse,
    {NQV_FIELD(errors)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXErrorResponseInfo,
    {NQV_FIELD(code), NQV_FIELD(guid), NQV_FIELD(title), NQV_FIELD(erl), NQV_FIELD(message)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAlertResponse,
    {NQV_FIELD(startTime), NQV_FIELD(title), NQV_FIELD(_description), NQV_FIELD(twitterName),
     NQV_FIELD(themeClassCode), NQV_FIELD(iconUrl), NQV_FIELD(imageResponses),
     NQV_FIELD(videoClipResponses)},
    {{"description", "_description"}},
    {})

}  // namespace nqv
