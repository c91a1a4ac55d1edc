// Test entry: every test process gets its own empty home directory, so nothing a test does
// touches the user's real settings, and the log stays quiet unless NQV_TEST_LOG=1.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <unistd.h>

#include "Platform/Net/URLCache.hpp"

namespace {

// Each test starts with an empty shared reply cache: what one test fetched is not another's.
class EmptyReplyCache : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        platform::net::URLCache::shared()->setClock(nullptr);
        platform::net::URLCache::shared()->removeAllCachedResponses();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("NQV_TEST_LOG")) setenv("NQV_QUIET_LOG", "1", 1);
    std::string home = (std::filesystem::temp_directory_path() / ("nqvqx-test-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(home);
    setenv("NQVQX_HOME", home.c_str(), 1);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EmptyReplyCache);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
