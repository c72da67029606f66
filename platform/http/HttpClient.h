#pragma once
// A small HTTPS GET for JSON endpoints: HTTPS only (redirects too), a time-out, and a cap on the
// body's size. The answer arrives on a thread of the client's own (or wherever a test's client
// answers).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct HttpRequestOptions {
    double timeoutSeconds = 10;
    std::size_t maxBodyBytes = 16 * 1024;
};

struct HttpResult {
    enum class Error { None, Refused, Connection, Protocol, TooLarge };
    Error error = Error::None;
    std::string errorText;
    long status = 0;
    std::string body;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void GetAsync(const std::string& url, const HttpRequestOptions& options, std::function<void(HttpResult)> done) = 0;

    static HttpClient& Instance();
    static void SetInstance(std::shared_ptr<HttpClient> client);
};

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;  // waits for requests under way
    void GetAsync(const std::string& url, const HttpRequestOptions& options, std::function<void(HttpResult)> done) override;

    // The request itself, on the calling thread.
    static HttpResult Get(const std::string& url, const HttpRequestOptions& options);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace platform
