/*
 * Decides whether ads may be requested, asking the player through a form where the geography
 * setting calls for it. The desktop service reads that setting and a small JSON file; when an
 * answer is needed, ShowForm puts up a ConsentForm whose callback stores the choice and then
 * reports through MainThread::Post. A callback's empty error means the step went through, not that
 * the player consented: CanRequestAds tells that. The scripted service holds its callbacks until a
 * test answers them by index.
 */
#include "platform/consent/ConsentService.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "platform/ServiceSlot.h"
#include "platform/mainthread/MainThread.h"
#include "platform/network/Reachability.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/settings/Settings.h"
#include "platform/toast/Toast.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIPlace;

ServiceSlot<ConsentService>& Slot() {
    static ServiceSlot<ConsentService> slot([] { return std::make_shared<DesktopConsentService>(); });
    return slot;
}

// Passes the result to the main thread. An empty callback is ignored, so callers need not check.
void Answer(ConsentDone done, std::optional<std::string> error) {
    if (!done) return;
    MainThread::Post([done = std::move(done), error = std::move(error)] { done(error); });
}

// The consent form: it answers once, by a button, by Escape (dismissed), or when it goes away
// without either. One form at a time: a request while it is up waits for the same answer.
class ConsentForm : public engine::Behaviour {
public:
    using Answered = std::function<void(const std::string& answer)>;  // "consent", "decline" or empty
    std::vector<Answered> answered;

    void Answer(const std::string& answer) {
        // The list is taken out before the callbacks run. Two requests waiting on one form both
        // get "consent", say, and OnDestroy then finds nothing left to answer with an empty
        // string.
        std::vector<Answered> waiting = std::move(answered);
        answered.clear();
        for (auto& once : waiting) once(answer);
        engine::Object::Destroy(gameObject());
    }
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Answer("");
    }
    void OnDestroy() override {
        // Cleared only by the form that is registered, so a late destruction cannot wipe out a
        // newer form's entry.
        if (Live().get() == this) Live() = engine::Ref<ConsentForm>();
        std::vector<Answered> waiting = std::move(answered);
        answered.clear();
        for (auto& once : waiting) once("");
    }

    // Holds the form that is up: Show fills it, OnDestroy empties it, and a null get() means a new
    // form must be built.
    static engine::Ref<ConsentForm>& Live() {
        static engine::PerRun<engine::Ref<ConsentForm>> ref;
        return ref.get();
    }

    static void Show(Answered answered) {
        if (ConsentForm* live = Live().get()) {
            live->answered.push_back(std::move(answered));
            return;
        }
        engine::Canvas* canvas = UIFactory::NewCanvas(DesktopConsentService::FORM_NAME);
        // One below the toasts, so a toast still shows above the form.
        canvas->sortingOrder = Toast::TOP_LAYER_ORDER - 1;
        engine::GameObject* root = canvas->gameObject();
        // Kept inactive until the form and both buttons are wired up, so the player does not meet
        // a half-built form.
        root->SetActive(false);
        // Without this a scene change would take the form down and answer its callers as if it had
        // been dismissed.
        engine::Object::DontDestroyOnLoad(root);
        // Fills the screen and takes the taps, so they do not reach the game behind the card.
        UIFactory::NewImage("Dim", canvas->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.6f))->raycastTarget = true;
        engine::Image* card = UIFactory::NewImage("Card", canvas->transform(), UIPlace::At({0.5f, 0.5f}, {}, {1000, 520}),
                                                  Color(0.95f, 0.95f, 0.97f, 1));
        UIFactory::NewText("Title", card->transform(), UIPlace::At({0.5f, 1}, {0, -60}, {920, 70}), "Your privacy", 44,
                           Color(0.1f, 0.1f, 0.12f, 1))
            ->alignment = engine::TextAnchor::MiddleCenter;
        UIFactory::NewText("Body", card->transform(), UIPlace::At({0.5f, 0.5f}, {0, 30}, {920, 200}),
                           "We and our partners use data on this device to show you ads.\nDo you consent to personalised ads?",
                           30, Color(0.25f, 0.25f, 0.3f, 1))
            ->alignment = engine::TextAnchor::MiddleCenter;
        auto* form = root->AddComponent<ConsentForm>();
        form->answered.push_back(std::move(answered));
        Live() = engine::Ref<ConsentForm>(form);
        const engine::Ref<ConsentForm> self(form);
        const struct {
            const char* name;
            const char* label;
            const char* answer;
            // Offset from the middle of the card: the buttons are 400 apart and 340 wide, which
            // leaves a gap of 60.
            float x;
        } buttons[] = {{"Consent", "Consent", "consent", 200}, {"DoNotConsent", "Do not consent", "decline", -200}};
        for (const auto& b : buttons) {
            engine::Button* button = UIFactory::NewButton(b.name, card->transform(), UIPlace::At({0.5f, 0}, {b.x, 80}, {340, 90}), b.label);
            const std::string answer = b.answer;
            button->onClick.Add([self, answer] {
                // The handler holds a Ref and checks it, so a click that comes after the form has
                // gone does nothing.
                if (ConsentForm* f = self.get()) f->Answer(answer);
            });
        }
        root->SetActive(true);
    }
};

}  // namespace

ConsentService& ConsentService::Instance() { return Slot().Get(); }

void ConsentService::SetInstance(std::shared_ptr<ConsentService> service) { Slot().Set(std::move(service)); }

// ---- desktop ------------------------------------------------------------------------------------

DesktopConsentService::DesktopConsentService(std::string folder) : _folder(std::move(folder)) {}

std::string DesktopConsentService::filePath() const {
    return (_folder.empty() ? engine::Application::persistentDataPath() : _folder) + "/" + FILE_NAME;
}

std::string DesktopConsentService::storedAnswer() const {
    const std::optional<std::string> bytes = AtomicFile::Read(filePath());
    // No file means the player has not been asked, which is normal and not logged.
    if (!bytes) return "";
    try {
        const nlohmann::json j = nlohmann::json::parse(*bytes);
        const std::string answer = j.value("answer", "");
        // An empty answer is valid, as Reset writes one. Another word, such as "maybe", falls
        // through to the warning, as does text that does not parse or an answer that is not a
        // string.
        if (answer.empty() || answer == "consent" || answer == "decline") return answer;
    } catch (const std::exception&) {
    }
    engine::Debug::LogWarning("[Consent] the stored consent answer is unreadable; the player is asked again.");
    return "";
}

bool DesktopConsentService::formRequired() const {
    // A stored "decline" counts as an answer, so that player is not asked again although
    // CanRequestAds stays false.
    return Settings::GetString("consent.geography", "other") == "regulated" && storedAnswer().empty();
}

void DesktopConsentService::Store(const std::string& answer) {
    std::string error;
    const nlohmann::json j = {{"answer", answer}};
    if (!AtomicFile::Write(filePath(), j.dump(), &error))
        engine::Debug::LogError("[Consent] the consent answer could not be saved: " + error);
}

void DesktopConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters&, ConsentDone done) {
    // The desktop has no consent data to fetch; being offline is the one failure it reports.
    if (Reachability::Current() == NetworkReachability::NotReachable) {
        Answer(std::move(done), std::string("The network is not reachable."));
        return;
    }
    Answer(std::move(done), std::nullopt);
}

bool DesktopConsentService::CanRequestAds() {
    // Outside the regulated geography the stored answer does not matter. Inside it "consent" gives
    // true, while "decline" and no answer give false.
    if (Settings::GetString("consent.geography", "other") != "regulated") return true;
    return storedAnswer() == "consent";
}

void DesktopConsentService::LoadAndShowConsentFormIfRequired(ConsentDone done) {
    // Checked before the load setting, so a scripted load error reaches only players who need the
    // form.
    if (!formRequired()) {
        Answer(std::move(done), std::nullopt);
        return;
    }
    if (Settings::GetString("consent.formLoad", "ok") == "error") {
        Answer(std::move(done), std::string("The consent form could not be loaded."));
        return;
    }
    ShowForm(std::move(done));
}

// Skips the formRequired check, so a player who has already answered can change the choice.
void DesktopConsentService::ShowPrivacyOptionsForm(ConsentDone done) { ShowForm(std::move(done)); }

void DesktopConsentService::ShowForm(ConsentDone done) {
    if (!engine::World::current()) {
        Answer(std::move(done), std::string("There is no screen to show the consent form on."));
        return;
    }
    // The callback copies the folder instead of holding this, because the form may outlive the
    // service; a temporary service then writes to the same file.
    const std::string folder = _folder;
    ConsentForm::Show([folder, done = std::move(done)](const std::string& answer) {
        // Stored before the caller is told, so that CanRequestAds can already see the new answer.
        // A dismissed form stores nothing and leaves an earlier answer in place, yet still reports
        // no error.
        if (!answer.empty()) DesktopConsentService(folder).Store(answer);
        Answer(done, std::nullopt);
    });
}

void DesktopConsentService::Reset() {
    // An empty answer reads back as no answer, so in the regulated geography the form is required
    // again.
    Store("");
}

// ---- scripted -----------------------------------------------------------------------------------

void ScriptedConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& request, ConsentDone done) {
    requests.push_back(request);
    // Pushed together with the request, so the same index finds both.
    pendingUpdates.push_back(std::move(done));
}

void ScriptedConsentService::LoadAndShowConsentFormIfRequired(ConsentDone done) { pendingForms.push_back(std::move(done)); }

void ScriptedConsentService::ShowPrivacyOptionsForm(ConsentDone done) {
    ++privacyForms;
    // Shares the list with the required form: after one call of each, in that order, index 0 is
    // the required form and index 1 this one.
    pendingForms.push_back(std::move(done));
}

namespace {
bool AnswerOne(std::vector<ConsentDone>& list, std::size_t index, std::optional<std::string> error) {
    // False for an index past the end, a callback already answered, or one that was empty from the
    // start.
    if (index >= list.size() || !list[index]) return false;
    ConsentDone done = std::move(list[index]);
    // Emptied, not erased, so the later indices stay the same. This happens before the call
    // because the callback may make a new request, which can reallocate the list.
    list[index] = nullptr;
    done(error);
    return true;
}
}  // namespace

bool ScriptedConsentService::AnswerUpdate(std::size_t index, std::optional<std::string> error) {
    return AnswerOne(pendingUpdates, index, std::move(error));
}

bool ScriptedConsentService::AnswerForm(std::size_t index, std::optional<std::string> error) {
    return AnswerOne(pendingForms, index, std::move(error));
}

}  // namespace platform
