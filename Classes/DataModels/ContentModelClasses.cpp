// The content model classes that archives may name, registered with the model mechanism on its
// first unarchive.

#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/DataModels/LandingDataModel.hpp"
#include "Classes/DataModels/LandingSectionDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/ProductBrowseDataModel.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/DataModels/VideoList.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"

namespace nqv {

void registerContentModelClasses() {
    // The value classes that item fields hold come first; ImageList, for one, is held by
    // CollectionDataModel and CreditDataModel by FeatureDataModel's credits, and both are
    // registered ahead of those item classes.
    registerModelClass<ViewTypeParameters>();
    registerModelClass<ImageAsset>();
    registerModelClass<ImageList>();
    registerModelClass<VideoAsset>();
    registerModelClass<VideoList>();
    registerModelClass<RatingDataModel>();
    registerModelClass<CreditDataModel>();
    // Bases come before their kinds from here on: ItemDataModel, then VideoAssetDataModel, then
    // FeatureDataModel, then EpisodeDataModel and ExtraDataModel.
    registerModelClass<ItemDataModel>();
    registerModelClass<VideoAssetDataModel>();
    registerModelClass<FeatureDataModel>();
    registerModelClass<MovieDataModel>();
    registerModelClass<EpisodeDataModel>();
    registerModelClass<ExtraDataModel>();
    registerModelClass<SeasonDataModel>();
    registerModelClass<SeriesDataModel>();
    // CollectionDataModel derives straight from ItemDataModel, which is already registered above.
    registerModelClass<CollectionDataModel>();
    registerModelClass<LandingSectionDataModel>();
    registerModelClass<LandingDataModel>();
    // An archive can name only the classes listed in this function.
    registerModelClass<ProductBrowseDataModel>();
}

}  // namespace nqv
