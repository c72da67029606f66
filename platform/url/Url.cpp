/*
 * Decides whether a link may leave the game and hands the allowed ones to SDL. Open records the
 * link first, then filters it through IsAllowed, and only then looks at the run mode, so a refused
 * link fails the same way in a headless run as on a desktop.
 */
#include "platform/url/Url.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

std::vector<std::string>& History() {
    static std::vector<std::string> list;
    return list;
}

// The scheme in lower case, "" when the text has none.
std::string SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // Letters only: a scheme holding a digit, plus, dot or hyphen counts as none, and
        // IsAllowed then refuses the link.
        if (!std::isalpha(c)) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool UnderCI() {
    const char* ci = std::getenv("CI");
    // A CI variable that is set but empty counts as unset.
    return ci && *ci;
}

}  // namespace

bool Url::IsAllowed(const std::string& url) {
    // Read as unsigned, so the bytes of UTF-8 letters (0x80 and up) are not taken for control
    // characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    const std::string scheme = SchemeOf(url);
    if (scheme.empty()) return false;
    const std::string rest = url.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
    if (scheme == "mailto") return !rest.empty();
    return false;
}

bool Url::Open(const std::string& url) {
    History().push_back(url);
    if (!IsAllowed(url)) {
        engine::Debug::LogWarning("[Url] not opened: only http, https and mailto links are: \"" + url + "\"");
        return false;
    }
    if (engine::Application::isHeadless() || UnderCI()) {
        engine::Debug::Log("[Url] would open " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Debug::LogWarning("[Url] cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    engine::Debug::Log("[Url] opened " + url);
    return true;
}

const std::vector<std::string>& Url::history() { return History(); }
void Url::ClearHistory() { History().clear(); }

}  // namespace platform
