// Libraries opened on first use: found by soname with their functions, a missing one logged and
// done without, and the HTTP client's requests going through the libcurl it opened.
#include "platform/http/HttpClient.h"
#include "platform/library/SharedLibrary.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedLibrary, OpensBySonameAndFindsItsFunctions) {
    engine::testing::TestWorld world;
    engine::testing::LogCapture log;
    std::unique_ptr<platform::SharedLibrary> curl = platform::SharedLibrary::Open("libcurl.so.4");
    ASSERT_NE(curl, nullptr);
    auto* version = curl->Function<char*()>("curl_version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version()).rfind("libcurl/", 0), 0u);
    EXPECT_EQ(curl->Function<void()>("no_such_function_here"), nullptr);
    EXPECT_EQ(log.Count("has no no_such_function_here"), 1);

    EXPECT_EQ(platform::SharedLibrary::Open("libno-such-library.so.9"), nullptr);
    EXPECT_EQ(log.Count("libno-such-library.so.9 cannot be opened"), 1);
}

// A request to a closed port on this machine fails in libcurl itself, with its reason.
TEST(SharedLibrary, TheHttpClientRequestsThroughTheLibcurlItOpens) {
    engine::testing::TestWorld world;
    platform::HttpRequestOptions options;
    options.timeoutSeconds = 2;
    const platform::HttpResult r = platform::CurlHttpClient::Get("https://127.0.0.1:1/", options);
    EXPECT_EQ(r.error, platform::HttpResult::Error::Connection);
    EXPECT_FALSE(r.errorText.empty());
    EXPECT_EQ(r.errorText.find("no HTTP library"), std::string::npos) << r.errorText;
}

}  // namespace
