#pragma once
// The consent-management service of the second ad network, as the game sees it: it updates what it
// knows of the player's consent, says whether ads may be requested, and loads and shows its form
// when one is required. It keeps the player's answer itself. Answers arrive on the main thread.
//
// The desktop service:
//   "consent.geography"   "regulated" (a form is required until the player answers) or "other"
//                         (no form; ads may be requested), default "other"
//   "consent.formLoad"    "ok" or "error" (the form cannot be loaded), default "ok"
// It stores the answer in "consent.json" in the data folder; offline, an update answers an error.
// The form is a modal with "Consent" and "Do not consent"; Escape dismisses it without an answer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    bool debugGeographyEnabled = false;
};

// Empty when there was no error, else the error's message.
using ConsentDone = std::function<void(const std::optional<std::string>& error)>;

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& request, ConsentDone done) = 0;
    virtual bool CanRequestAds() = 0;
    virtual void LoadAndShowConsentFormIfRequired(ConsentDone done) = 0;
    virtual void ShowPrivacyOptionsForm(ConsentDone done) = 0;
    // Forgets the stored answer.
    virtual void Reset() = 0;

    static ConsentService& Instance();
    static void SetInstance(std::shared_ptr<ConsentService> service);
};

class DesktopConsentService : public ConsentService {
public:
    static constexpr const char* FILE_NAME = "consent.json";
    static constexpr const char* FORM_NAME = "ConsentForm";

    // folder: empty means the app's data folder at the time of each read and write.
    explicit DesktopConsentService(std::string folder = {});

    void RequestConsentInfoUpdate(const ConsentRequestParameters& request, ConsentDone done) override;
    bool CanRequestAds() override;
    void LoadAndShowConsentFormIfRequired(ConsentDone done) override;
    void ShowPrivacyOptionsForm(ConsentDone done) override;
    void Reset() override;

    // "consent", "decline" or empty when the player has not answered.
    std::string storedAnswer() const;
    std::string filePath() const;
    bool formRequired() const;

private:
    void ShowForm(ConsentDone done);
    void Store(const std::string& answer);
    std::string _folder;
};

// Answers only when a test tells it to, for tests of the consent flow.
class ScriptedConsentService : public ConsentService {
public:
    bool canRequestAds = false;
    std::vector<ConsentRequestParameters> requests;
    std::vector<ConsentDone> pendingUpdates;  // in call order; answered ones are left empty
    std::vector<ConsentDone> pendingForms;
    int privacyForms = 0;
    int resets = 0;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& request, ConsentDone done) override;
    bool CanRequestAds() override { return canRequestAds; }
    void LoadAndShowConsentFormIfRequired(ConsentDone done) override;
    void ShowPrivacyOptionsForm(ConsentDone done) override;
    void Reset() override { ++resets; }

    // Answers the update (or form) with that index; false when it was answered before.
    bool AnswerUpdate(std::size_t index, std::optional<std::string> error = std::nullopt);
    bool AnswerForm(std::size_t index, std::optional<std::string> error = std::nullopt);
};

}  // namespace platform
