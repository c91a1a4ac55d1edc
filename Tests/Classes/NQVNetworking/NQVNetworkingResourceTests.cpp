// Reading documents among the resources with reading options, and the reply record made from a
// finished request.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Platform/Foundation/Bundle.hpp"

using namespace nqv;
using nlohmann::json;
using platform::DataReadingOptions;
using platform::JSONReadingOptions;

namespace {

// Points the bundle at a folder of mock documents written by the test; restores it after.
class MockResources : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps parallel test processes from sharing or deleting
        // each other's mock documents.
        folder_ = std::filesystem::temp_directory_path() / ("nqv-resources-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "Mock");
        // Saves the current resource directory so TearDown can restore it. Documents are written
        // under Mock, where the readers resolve bare names.
        original_ = platform::Bundle::main().resourceDirectory();
        platform::Bundle::main().setResourceDirectoryForTesting(folder_);
    }
    void TearDown() override {
        platform::Bundle::main().setResourceDirectoryForTesting(original_);
        // The original directory is restored before the temporary folder is deleted.
        std::filesystem::remove_all(folder_);
    }
    void write(const std::string& name, const std::string& contents) {
        // Binary mode writes bytes such as NUL and 0xff unchanged.
        std::ofstream(folder_ / "Mock" / name, std::ios::binary) << contents;
    }

private:
    std::filesystem::path folder_, original_;
};

}  // namespace

TEST_F(MockResources, FragmentsAreReadOnlyWhenTheOptionsAllowThem) {
    struct Case {
        const char* contents;
        json plain;  // read with no options
        json withFragments;
    };
    // Without FragmentsAllowed, only an object or array at the top level is read, and scalars give
    // null. With it, scalars are read too. Broken or empty text gives null either way.
    const Case cases[] = {
        {R"({"a": [1, 2]})", json{{"a", {1, 2}}}, json{{"a", {1, 2}}}},
        {"[true]", json::array({true}), json::array({true})},
        {"42", nullptr, 42},
        {R"("text")", nullptr, "text"},
        {"false", nullptr, false},
        {"{broken", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        write("Document.json", c.contents);
        EXPECT_EQ(NQVNetworking::JSONObjectWithResource("Document.json"), c.plain) << c.contents;
        EXPECT_EQ(NQVNetworking::JSONObjectWithResource("Document.json", JSONReadingOptions::None), c.plain) << c.contents;
        EXPECT_EQ(NQVNetworking::JSONObjectWithResource("Document.json", JSONReadingOptions::FragmentsAllowed),
                  c.withFragments)
            << c.contents;
    }
    // A missing file gives null even when fragments are allowed.
    EXPECT_TRUE(NQVNetworking::JSONObjectWithResource("Missing.json", JSONReadingOptions::FragmentsAllowed).is_null());
}

TEST_F(MockResources, UncachedReadingGivesTheSameBytes) {
    // The explicit length of 5 keeps the embedded NUL, which building the string from a plain char
    // pointer would cut off.
    const std::string bytes("a\0b\xff\n", 5);
    write("Bytes.bin", bytes);
    EXPECT_EQ(NQVNetworking::dataWithResource("Bytes.bin"), bytes);
    EXPECT_EQ(NQVNetworking::dataWithResource("Bytes.bin", DataReadingOptions::Uncached), bytes);
    EXPECT_FALSE(NQVNetworking::dataWithResource("Missing.bin", DataReadingOptions::Uncached));
    // A name that climbs out of the folder with .. gives nothing, even though the file it points
    // at exists.
    EXPECT_FALSE(NQVNetworking::dataWithResource("../Mock/Bytes.bin", DataReadingOptions::Uncached));
}

TEST(NQVNetworkingResponse, IsFilledFromAFinishedRequestAsItCame) {
    auto response = std::make_shared<platform::net::HTTPResponse>(
        "http://127.0.0.1/doc", 200, "1.1", platform::net::HTTPHeaders{{"Content-Type", "application/json"}});

    // The operation pairs a response with a decoded body. A JSON value goes to bodyJSON and a
    // string goes to bodyData, and the response pointer is kept as given.
    auto decoded = NQVNetworkingResponse::responseWithOperation({response, json{{"a", 1}}});
    EXPECT_EQ(decoded->response(), response);
    ASSERT_NE(decoded->bodyJSON(), nullptr);
    EXPECT_EQ(*decoded->bodyJSON(), (json{{"a", 1}}));

    auto raw = NQVNetworkingResponse::responseWithOperation({response, std::string("bytes")});
    ASSERT_NE(raw->bodyData(), nullptr);
    EXPECT_EQ(*raw->bodyData(), "bytes");

    // A transport failure leaves neither a response nor a body.
    auto failed = NQVNetworkingResponse::responseWithOperation({});
    EXPECT_EQ(failed->response(), nullptr);
    EXPECT_FALSE(failed->hasBody());
    // Two empty operations give two distinct records, not one shared empty record.
    EXPECT_NE(failed, NQVNetworkingResponse::responseWithOperation({}));  // a new record each time
}
