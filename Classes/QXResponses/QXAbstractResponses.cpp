/*
 * Field tables of the abstract base records. Each table lists only the fields that its class
 * declares.
 */
#include "Classes/QXResponses/QXAbstractResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// The other bases declare no fields and so have empty tables. The profile base still gets the
// envelope's fields through its QXResponse base.
NQV_RESPONSE_CLASS_TABLE(QXAbstractCatalogResponse,
    {NQV_FIELD(deviceType), NQV_FIELD(serviceType)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAbstractAdminUIResponse,
    {},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAbstractUIResponse,
    {},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAbstractSearchResponse,
    {},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAbstractProfileResponse,
    {},
    {},
    {})

}  // namespace nqv
