/*
 * Performs size-limited HTTPS GETs with a libcurl that is opened at run time. GetAsync starts a
 * thread per request, which runs the blocking Get and then calls the callback on that same thread.
 * Get collects the body through Write into a Sink on its own stack and turns the outcome into an
 * HttpResult. The client shares only its list of threads, under a mutex, and its destructor joins
 * them.
 */
#include "platform/http/HttpClient.h"

#include "platform/ServiceSlot.h"
#include "platform/library/SharedLibrary.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// libcurl, opened (and started) on the first request; null when it cannot be had.
struct Curl {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
};

const Curl* CurlLibrary() {
    // Initialised before api, whose initialiser reads it. Both are function statics, so concurrent
    // first requests wait for one set-up, and a failure is remembered: later calls get null
    // without another attempt.
    static const std::unique_ptr<SharedLibrary> library = SharedLibrary::Open("libcurl.so.4");
    static const Curl* api = []() -> const Curl* {
        if (!library) return nullptr;
        static Curl c;
        c.global_init = library->Function<CURLcode(long)>("curl_global_init");
        c.easy_init = library->Function<CURL*()>("curl_easy_init");
        c.easy_setopt = library->Function<CURLcode(CURL*, CURLoption, ...)>("curl_easy_setopt");
        c.easy_perform = library->Function<CURLcode(CURL*)>("curl_easy_perform");
        c.easy_getinfo = library->Function<CURLcode(CURL*, CURLINFO, ...)>("curl_easy_getinfo");
        c.easy_cleanup = library->Function<void(CURL*)>("curl_easy_cleanup");
        c.easy_strerror = library->Function<const char*(CURLcode)>("curl_easy_strerror");
        // One missing function makes the whole table unusable, so callers need to test only the
        // returned pointer.
        if (!c.global_init || !c.easy_init || !c.easy_setopt || !c.easy_perform || !c.easy_getinfo || !c.easy_cleanup ||
            !c.easy_strerror)
            return nullptr;
        c.global_init(CURL_GLOBAL_DEFAULT);
        return &c;
    }();
    return api;
}

ServiceSlot<HttpClient>& Slot() {
    static ServiceSlot<HttpClient> slot([] { return std::make_shared<CurlHttpClient>(); });
    return slot;
}

struct Sink {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
};

// Called by libcurl for each piece of the body. A total equal to the limit still fits: with 16384
// allowed and 16000 held, 384 more bytes are kept and 385 stop the transfer.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->body.size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // stops the transfer
    }
    sink->body.append(data, n);
    return n;
}

}  // namespace

HttpClient& HttpClient::Instance() { return Slot().Get(); }
void HttpClient::SetInstance(std::shared_ptr<HttpClient> client) { Slot().Set(std::move(client)); }

struct CurlHttpClient::State {
    std::mutex mutex;
    std::vector<std::thread> threads;
};

CurlHttpClient::CurlHttpClient() : _state(std::make_unique<State>()) {}

CurlHttpClient::~CurlHttpClient() {
    std::vector<std::thread> threads;
    {
        std::lock_guard hold(_state->mutex);
        // The threads are taken out under the lock and joined after it is released. Joining is
        // required, as destroying a joinable std::thread ends the program; it also means
        // destruction lasts until running callbacks return.
        threads.swap(_state->threads);
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

HttpResult CurlHttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    HttpResult result;
    // The prefix must match exactly, in lower case; anything else is refused before libcurl is
    // loaded.
    if (url.rfind("https://", 0) != 0) {
        result.error = HttpResult::Error::Refused;
        result.errorText = "only HTTPS addresses are requested";
        return result;
    }
    const Curl* api = CurlLibrary();
    if (!api) {
        result.error = HttpResult::Error::Connection;
        result.errorText = "no HTTP library (libcurl) on this system";
        return result;
    }
    CURL* curl = api->easy_init();
    if (!curl) {
        result.error = HttpResult::Error::Connection;
        result.errorText = "cannot start a request";
        return result;
    }
    Sink sink;
    sink.limit = options.maxBodyBytes;
    const long timeoutMs = static_cast<long>(options.timeoutSeconds * 1000);
    api->easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The scheme is limited for the first address and again for redirects, so a redirect to plain
    // HTTP fails instead of being followed.
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    api->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // easy_setopt is variadic and converts nothing, so numeric options must be passed as long,
    // hence the L suffixes.
    api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Fractions of a millisecond are cut off, so 2.5 seconds gives 2500, while 0.0005 gives 0 and
    // falls back to 10000, as negative values do. To libcurl itself, 0 would mean no time-out.
    api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 10000L);
    // Keeps libcurl from using signals for time-outs, which would be unsuitable with requests on
    // several threads.
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    api->easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = api->easy_perform(curl);
    // The status must be read before the handle is cleaned up. It stays 0 when no response
    // arrived.
    api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    api->easy_cleanup(curl);
    // Tested before code, because stopping in Write also makes easy_perform report a write error,
    // which would otherwise show up as Connection.
    if (sink.tooLarge) {
        result.error = HttpResult::Error::TooLarge;
        result.errorText = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = HttpResult::Error::Connection;
        result.errorText = api->easy_strerror(code);
    } else if (result.status < 200 || result.status >= 300) {
        result.error = HttpResult::Error::Protocol;
        result.errorText = "HTTP status " + std::to_string(result.status);
    } else {
        // The body is handed over only on a 2xx status; on every error it stays empty.
        result.body = std::move(sink.body);
    }
    return result;
}

void CurlHttpClient::GetAsync(const std::string& url, const HttpRequestOptions& options, std::function<void(HttpResult)> done) {
    std::lock_guard hold(_state->mutex);
    // The URL and options are copied into the thread, since the caller's references may end before
    // the request does.
    _state->threads.emplace_back([url, options, done = std::move(done)] {
        HttpResult result = Get(url, options);
        if (done) done(std::move(result));
    });
}

}  // namespace platform
