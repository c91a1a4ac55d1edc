/*
 * Holds the reply record classes in a single list, built on first use, and registers each class by
 * name once per process. registerResponseClasses walks that list inside std::call_once, so threads
 * that call it at the same time wait until the first call has finished. Later calls return at
 * once. Taking each class's staticClass address is what keeps its tables in the link. The list
 * order is also the registration order: the root QXResponseObject comes first and the envelope
 * QXResponse second.
 */
#include "Classes/QXResponses/QXResponseClasses.hpp"

#include <mutex>

namespace nqv {

// The vector is a function-local static, so C++ builds it exactly once even when threads race.
// After that it is only read. A reply class that is not named here is never registered by name,
// whatever other code declares it.
const std::vector<const QXClass*>& responseClasses() {
    // Naming each class here also keeps its tables in the link.
    static const std::vector<const QXClass*> classes = {
        &QXResponseObject::staticClass(),
        &QXResponse::staticClass(),
        &QXAbstractCatalogResponse::staticClass(),
        &QXAbstractAdminUIResponse::staticClass(),
        &QXAbstractUIResponse::staticClass(),
        &QXAbstractSearchResponse::staticClass(),
        &QXAbstractProfileResponse::staticClass(),
        &QXVideoPlaybackInfoResponse::staticClass(),
        &QXAdaptiveVideoResponse::staticClass(),
        &QXClosedCaption::staticClass(),
        &QXAffiliateVideoInfoResponse::staticClass(),
        &QXVideoAffiliate::staticClass(),
        &QXCDN::staticClass(),
        &QXAdminVideoClipResponse::staticClass(),
        &QXMarker::staticClass(),
        &QXAssetResponse::staticClass(),
        &QXAssetVideoResponse::staticClass(),
        &QXProductResponse::staticClass(),
        &QXFeatureResponse::staticClass(),
        &QXFeatureInfoResponse::staticClass(),
        &QXBundleResponse::staticClass(),
        &QXPromotionResponse::staticClass(),
        &QXProductResponses::staticClass(),
        &QXPartyResponse::staticClass(),
        &QXPRatingResponse::staticClass(),
        &QXGenreResponse::staticClass(),
        &QXContentAdvisoryResponse::staticClass(),
        &QXAwardResponse::staticClass(),
        &QXTriviaResponse::staticClass(),
        &QXSoundTrackResponse::staticClass(),
        &QXTrackResponse::staticClass(),
        &QXSocialResponse::staticClass(),
        &QXInteractiveFeatureResponse::staticClass(),
        &QXBrowseMetadataLocationResponse::staticClass(),
        &QXOfferingResponse::staticClass(),
        &QXMediaResponse::staticClass(),
        &QXImageResponse::staticClass(),
        &QXVideoResponse::staticClass(),
        &QXCRatingResponse::staticClass(),
        &QXCategoryResponse::staticClass(),
        &QXBundleCategoryResponse::staticClass(),
        &QXBundleCategoryElementResponse::staticClass(),
        &QXCategoryBrowseResponse::staticClass(),
        &QXProductBrowseResponse::staticClass(),
        &QXCollectionCatalogResponse::staticClass(),
        &QXNavigationMenu::staticClass(),
        &QXNavElementsType::staticClass(),
        &QXNavElementType::staticClass(),
        &QXTrayInfoResponse::staticClass(),
        &QXTrayItemResponse::staticClass(),
        &QXAdminProxyContentResponse::staticClass(),
        &QXAdminAssetResponse::staticClass(),
        &QXAdminCategoryResponse::staticClass(),
        &QXAdminPackageElementResponse::staticClass(),
        &QXAdminPackageResponse::staticClass(),
        &QXAdminPackageLandingResponse::staticClass(),
        &QXSearchQueryResponse::staticClass(),
        &QXSearchDocumentResponse::staticClass(),
        &QXSearchCategoryResponse::staticClass(),
        &QXSearchHighlightsResponse::staticClass(),
        &QXLandingResponse::staticClass(),
        &QXTrayResponse::staticClass(),
        &QXSectionResponse::staticClass(),
        &QXSectionContentResponse::staticClass(),
        &QXQuicklinkResponse::staticClass(),
        &QXBaseQuicklinkFilterElementResponse::staticClass(),
        &QXQuicklinkElementResponse::staticClass(),
        &QXDevice::staticClass(),
        &QXDeviceSession::staticClass(),
        &QXDeviceActivationResponse::staticClass(),
        &QXRegisterDeviceTokenResponse::staticClass(),
        &QXUserProfileResponse::staticClass(),
        &QXUserServiceLinkResponse::staticClass(),
        &QXClientLoginRequest::staticClass(),
        &QXPrivacyPolicy::staticClass(),
        &QXAllResponses::staticClass(),
        &QXNameValuePair::staticClass(),
        &QXAffiliate::staticClass(),
        &QXAffiliateType::staticClass(),
        &QXCountry::staticClass(),
        &QXErrorResponse::staticClass(),
        &QXErrorResponseInfo::staticClass(),
        &QXAlertResponse::staticClass(),
        &QXSeriesPassInfoResponse::staticClass(),
        &QXSeriesPassItemResponse::staticClass(),
        &QXSeriesPasslistResponse::staticClass(),
        &QXSeriesPassResponse::staticClass(),
        &QXWatchlistResponse::staticClass(),
    };
    // The reference stays valid for the whole process, because the vector is never changed after
    // it is built.
    return classes;
}

// If registerClass throws, call_once leaves the flag unset. The next call then runs the whole loop
// again from the first class, including classes that were already registered.
void registerResponseClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Classes are registered in list order, so the root and the envelope are registered before
        // every other class.
        for (const QXClass* recordClass : responseClasses()) QXClass::registerClass(*recordClass);
    });
}

}  // namespace nqv
