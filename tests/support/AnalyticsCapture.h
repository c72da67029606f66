#pragma once
// Analytics for a test: the desktop JSON-lines backend in a temporary folder, a tracker controller
// in the test's world, the backend's readiness answer delivered by hand, and the written lines read
// back.
#include "engine/testing/TestWorld.h"
#include "platform/analytics/AnalyticsBackend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class AnalyticsCapture {
public:
    // `ready`: make the backend ready at once (runs the readiness answer and the main-thread queue).
    explicit AnalyticsCapture(engine::testing::TestWorld& world, bool ready = true,
                              platform::DependencyStatus answer = platform::DependencyStatus::Available);
    ~AnalyticsCapture();

    // Delivers the backend's readiness answer and runs it on the main thread.
    void MakeReady();
    // Every line written so far, in order.
    std::vector<nlohmann::ordered_json> Lines();
    // Only the events (not the user properties).
    std::vector<nlohmann::ordered_json> Events();
    std::vector<nlohmann::ordered_json> Properties();
    // Events as "name|key=value|key=value...", the easiest form to compare.
    std::vector<std::string> EventTexts();
    platform::JsonLinesAnalyticsBackend& backend() { return *_backend; }
    const std::string& folder() const { return _folder; }

private:
    std::string _folder;
    std::shared_ptr<platform::JsonLinesAnalyticsBackend> _backend;
    std::vector<std::function<void()>> _pending;
};

}  // namespace testsupport
