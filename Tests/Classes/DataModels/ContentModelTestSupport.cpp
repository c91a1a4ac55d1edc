/*
 * Builds hand-made image and video reply records and reads decoded sample replies from the
 * fixtures directory for the content-model tests.
 */
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

#include <fstream>
#include <stdexcept>

namespace nqv::testing {

std::shared_ptr<QXImageResponse> imageRecord(const std::string& kind, const std::optional<std::string>& address) {
    auto record = makeRecord<QXImageResponse>();
    record->mediaSubType = kind;
    // Without an address the record's resourceUrl stays unset.
    if (address) record->resourceUrl = platform::URL::fromString(*address);
    return record;
}

std::shared_ptr<QXVideoResponse> videoRecord(const std::string& key, const std::optional<std::string>& type,
                                             const std::optional<std::string>& mediaVersion) {
    auto record = makeRecord<QXVideoResponse>();
    record->TKey = key;
    record->mediaSubType = type;
    record->mediaVersion = mediaVersion;
    return record;
}

// Throws a runtime_error naming the file if it cannot be opened; malformed JSON throws from the
// parser.
nlohmann::json readSampleReply(const std::string& fileName) {
    std::ifstream file(std::filesystem::path(NQV_FIXTURES_DIR) / fileName);
    if (!file) throw std::runtime_error("missing sample reply " + fileName);
    return nlohmann::json::parse(file);
}

}  // namespace nqv::testing
