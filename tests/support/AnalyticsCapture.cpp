/*
 * Sends a test's analytics to a JSON-lines file in a temporary folder and reads them back as JSON.
 * The constructor installs the backends as process-wide instances before it creates the tracker
 * controller, because the controller's Start asks for them during the first world step. The work
 * the backend hands out waits in a list until MakeReady runs it. The readers all go through Lines,
 * which rereads the whole file, so each result covers everything since construction.
 */
#include "support/AnalyticsCapture.h"

#include "engine/core/GameObject.h"
#include "foundation/RunOnGameThread.h"
#include "platform/remoteconfig/RemoteConfigBackend.h"
#include "services/TrackerController.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testsupport {

AnalyticsCapture::AnalyticsCapture(engine::testing::TestWorld& world, bool ready, platform::DependencyStatus answer) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/motorace-analytics-XXXXXX";
    const char* made = mkdtemp(pattern);
    _folder = made ? made : "/tmp";
    platform::JsonLinesAnalyticsBackend::Options options;
    options.folder = _folder;
    options.answer = answer;
    // The work is kept rather than run, which lets a test look at the time before readiness. The
    // lambda holds this object's address, so the object must stay in place while the backend can
    // still call it.
    options.executor = [this](std::function<void()> work) { _pending.push_back(std::move(work)); };
    _backend = std::make_shared<platform::JsonLinesAnalyticsBackend>(options);
    platform::AnalyticsBackend::SetInstance(_backend);
    // Readiness starts remote configuration; its fetch is never answered here.
    platform::FileRemoteConfigBackend::Options remote;
    remote.folder = _folder;
    remote.executor = [](std::function<void()>) {};
    platform::RemoteConfigBackend::SetInstance(std::make_shared<platform::FileRemoteConfigBackend>(remote));
    auto* go = engine::GameObject::Create("TrackerController");
    go->AddComponent<Analytics::TrackerController>();
    world.Step();  // runs Start, which asks the backend
    if (ready) MakeReady();
}

AnalyticsCapture::~AnalyticsCapture() {
    platform::RemoteConfigBackend::SetInstance(nullptr);
    platform::AnalyticsBackend::SetInstance(nullptr);
    _backend.reset();
    // With an error code the removal reports failure without throwing, as a destructor must not
    // throw.
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
}

void AnalyticsCapture::MakeReady() {
    // The list is moved out first: work that queues more work then appends to the emptied member
    // and not to the vector being walked. Such additions wait for the next MakeReady.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& work : pending) work();
    if (RunOnGameThread* queue = RunOnGameThread::instance()) queue->Drain();
}

std::vector<nlohmann::ordered_json> AnalyticsCapture::Lines() {
    // The file is read through a separate stream, which sees only what the backend has already
    // written out.
    _backend->Flush();
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(_backend->filePath());
    std::string text;
    while (std::getline(in, text))
        if (!text.empty()) lines.push_back(nlohmann::ordered_json::parse(text));
    return lines;
}

std::vector<nlohmann::ordered_json> AnalyticsCapture::Events() {
    std::vector<nlohmann::ordered_json> events;
    for (auto& line : Lines())
        if (line["kind"] == "event") events.push_back(line);
    return events;
}

std::vector<nlohmann::ordered_json> AnalyticsCapture::Properties() {
    std::vector<nlohmann::ordered_json> properties;
    for (auto& line : Lines())
        if (line["kind"] == "user_property") properties.push_back(line);
    return properties;
}

std::vector<std::string> AnalyticsCapture::EventTexts() {
    std::vector<std::string> texts;
    for (auto& event : Events()) {
        std::string text = event["name"].get<std::string>();
        // Parameters appear in the order they were written, since ordered_json keeps it. Each
        // value must be a JSON string; a number would make get throw.
        for (auto& [key, value] : event["parameters"].items()) text += "|" + key + "=" + value.get<std::string>();
        texts.push_back(text);
    }
    return texts;
}

}  // namespace testsupport
