/*
 * Supplies the item cell tests with movie models keyed by an offering key, a title reader for both
 * cell types, and a host mixin. The mixin frames a cell inside a host view and gives the cell's
 * image view a loader whose fetches the test completes by hand. Tests call hosted() before they
 * touch host or the loader's pending fetches.
 */
#pragma once
// The item cells' test kit: movies with an offering key and an image, and a cell hosted at a size
// with its image loads completed by hand.

#include <memory>
#include <string>

#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/Views/WEVAggregateCell.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/UIKit/ImageLoader.hpp"
#include "Tests/Classes/Views/FeatureModels.hpp"

namespace nqv::testing {

// For example, movie("Alpha", "OA") gives key "MOA", rating "TV-Alpha", short title "Alpha", and
// one DETAILS_640x360 image whose URL ends in OA.jpg. The offering key therefore ties the cell's
// image fetch to this movie.
inline std::shared_ptr<const MovieDataModel> movie(const std::string& name, const std::string& offeringKey) {
    FeatureFields fields;
    fields.name = name;
    fields.rating = "TV-" + name;
    auto record = featureRecord(fields, false);
    record->TKey = "M" + offeringKey;
    record->offeringTkey = offeringKey;
    record->shortTitle = name;
    record->imageResponses = recordList<QXImageResponse>(
        {imageRecord("DETAILS_640x360", "https://images.example.com/" + offeringKey + ".jpg")});
    return MovieDataModel::initWithQXFeatureResponse(*record, nullptr, encodingSession().get());
}

// There is one overload per cell type, so typed tests can call titleOf on either.
inline std::string titleOf(WEVAggregateCell& cell) { return cell.titleTextView()->text(); }
inline std::string titleOf(WEVAggregateCollectionViewCell& cell) { return cell.titleTextView()->text(); }

template <typename Cell>
class ItemCellHost {
protected:
    // Each call makes a new cell and a new host, and the host replaces the previous one. Both
    // share one size, which defaults to 320 by 260. The image view is pointed at the fixture's
    // loader, so its fetches stay pending until the test completes them.
    std::shared_ptr<Cell> hosted(double width = 320, double height = 260) {
        auto cell = std::make_shared<Cell>();
        cell->setFrame(platform::ui::Rect(0, 0, width, height));
        host = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, width, height));
        host->addSubview(cell);
        cell->contentImageView()->setLoader(loader);
        return cell;
    }
    // One loader per fixture, shared by every cell hosted from it.
    std::shared_ptr<platform::ui::ManualImageLoader> loader = std::make_shared<platform::ui::ManualImageLoader>();
    std::shared_ptr<platform::ui::View> host;
};

}  // namespace nqv::testing
