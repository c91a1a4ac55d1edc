/*
 * Registers the field tables of the catalogue browse records, each naming only its own fields,
 * with no renames or list exceptions. The children field lists QXCategoryResponse inside
 * QXCategoryResponse itself; this works because kinds reach their class through an accessor that
 * is only called when the class is needed.
 */
#include "Classes/QXResponses/QXCategoryResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// QXBundleCategoryResponse derives from this class, so series keys such as "title" resolve here,
// and its own table holds only "bundleElements".
NQV_RESPONSE_CLASS_TABLE(QXCategoryResponse,
    {NQV_FIELD(title), NQV_FIELD(desc), NQV_FIELD(shortSummary), NQV_FIELD(summary), NQV_FIELD(TKey),
     NQV_FIELD(sortOrder), NQV_FIELD(seriesPass), NQV_FIELD(seasonal), NQV_FIELD(imageResponses),
     NQV_FIELD(isPCRestricted), NQV_FIELD(children)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXBundleCategoryResponse,
    {NQV_FIELD(bundleElements)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXBundleCategoryElementResponse,
    {NQV_FIELD(title), NQV_FIELD(rating), NQV_FIELD(minTVRating), NQV_FIELD(minTHRating),
     NQV_FIELD(ratingDisplay), NQV_FIELD(TKey), NQV_FIELD(seriesPass), NQV_FIELD(seasonal)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXCategoryBrowseResponse,
    {NQV_FIELD(categoryResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXProductBrowseResponse,
    {NQV_FIELD(numResults), NQV_FIELD(productResponses), NQV_FIELD(socialResponse)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXCollectionCatalogResponse,
    {NQV_FIELD(viewType), NQV_FIELD(category), NQV_FIELD(includeFeatured), NQV_FIELD(featuredResponse),
     NQV_FIELD(browseResponse)},
    {},
    {})

}  // namespace nqv
