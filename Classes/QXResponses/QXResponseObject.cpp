/*
 * Gives the root record class empty tables: no fields, no key renames and no list kinds.
 */
#include "Classes/QXResponses/QXResponseObject.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"

namespace nqv {

NQV_RESPONSE_CLASS_TABLE(QXResponseObject, {}, {}, {})

}  // namespace nqv
