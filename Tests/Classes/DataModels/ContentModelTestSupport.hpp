#pragma once
// Test support for the content models: reply records made by hand and reading sample replies
// (the device class for the length of a test is the test kit's ScopedDevice).

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Tests/Support/ScopedDevice.hpp"

namespace nqv::testing {

// A new empty record of the class.
template <typename Record>
std::shared_ptr<Record> makeRecord() {
    return std::make_shared<Record>();
}

// A record list field of the given records (whatever their classes).
template <typename Declared>
std::optional<std::vector<RecordRef<Declared>>> recordList(std::initializer_list<QXResponseObjectPtr> records) {
    std::vector<RecordRef<Declared>> list;
    for (const auto& record : records) list.emplace_back(record);
    return list;
}

// An image record of a kind with an address.
std::shared_ptr<QXImageResponse> imageRecord(const std::string& kind, const std::optional<std::string>& address);
// A video record of an encoding type and media version text.
std::shared_ptr<QXVideoResponse> videoRecord(const std::string& key, const std::optional<std::string>& type,
                                             const std::optional<std::string>& mediaVersion);

// A sample reply of Tests/Fixtures, decoded.
nlohmann::json readSampleReply(const std::string& fileName);
// The typed body of a sample reply (envelope with a record body).
template <typename Record>
std::shared_ptr<Record> sampleReplyBody(const std::string& fileName) {
    auto envelope = QXResponseFactory::responseFromDictionary(readSampleReply(fileName), QXKind::root());
    return envelope ? envelope->bodyRecord<Record>() : nullptr;
}

}  // namespace nqv::testing
