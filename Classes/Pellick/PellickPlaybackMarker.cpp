/*
 * Declares the resume-point record's field table, pairing each reply key with the private member
 * that holds it.
 */
#include "Classes/Pellick/PellickPlaybackMarker.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"

namespace nqv {

// The members carry a trailing underscore, so each key is given apart from the member name.
NQV_RESPONSE_CLASS_TABLE(PellickPlaybackMarker,
    {NQV_FIELD_NAMED("created", created_), NQV_FIELD_NAMED("cutId", cutId_),
     NQV_FIELD_NAMED("position", position_), NQV_FIELD_NAMED("runtime", runtime_)},
    {},
    {})

}  // namespace nqv
