#include "services/IAATableGUI.h"

#include "engine/core/Debug.h"
#include "engine/time/Time.h"
#include "platform/crash/CrashReports.h"
#include "services/IAAController.h"

#include <fmt/format.h>

#include <cmath>

namespace InAppAdvertising {

std::vector<IAALog>& IAATableGUI::logContainer() {
    static std::vector<IAALog> list;
    return list;
}

void IAATableGUI::Awake() {
    controller = GetComponent<IAAController>();
    if (controller) networks = controller->networks;
    numRows = static_cast<int>(networks.size());
    labelContent.assign(static_cast<std::size_t>(numRows), {});
    logContainer().clear();
    IAATableExits = true;
}

void IAATableGUI::Log(const std::string& text) {
    if (IAATableExits) logContainer().push_back({"+ " + text, IAALogType::Normal});
}

void IAATableGUI::LogSuccess(const std::string& text) {
    if (IAATableExits) logContainer().push_back({"+ " + text, IAALogType::Success});
}

void IAATableGUI::LogError(const std::string& text) {
    IAAController* c = IAAController::instance();
    if (c && c->baseConfig && c->baseConfig->EnableBackendDebug()) platform::CrashReports::Instance().RecordException(text);
    if (IAATableExits) logContainer().push_back({"+ " + text, IAALogType::Error});
}

std::string IAATableGUI::MaskAdUnit(const std::string& id) {
    if (id.size() <= 4) return id;
    return "..." + id.substr(id.size() - 4);
}

std::string IAATableGUI::CountdownText(float d) {
    if (d <= 0) return "Ready";
    if (d > 1000) return "";
    return fmt::format("{:.2f}", d);
}

std::string IAATableGUI::Countdown() const {
    if (!controller) return "";
    const float next = controller->nextTimeShowAds;
    // While an ad is up the time is the largest float: nothing to count.
    if (next >= IAAController::SHOWING) return "";
    return CountdownText(next - engine::Time::realtimeSinceStartup());
}

void IAATableGUI::FillContent() {
    labelContent.assign(static_cast<std::size_t>(numRows), {});
    for (int row = 0; row < numRows; ++row)
        if (AdsNetworkManager* network = networks[static_cast<std::size_t>(row)].get()) network->FillGUIContent(labelContent, row);
}

void IAATableGUI::Resize(float dx) {
    if (!std::isfinite(dx)) return;
    const float before = cellWidth;
    cellWidth = std::max(MIN_CELL_WIDTH, cellWidth + dx);
    cellHeight += 0.3f * (cellWidth - before);
    textSize = static_cast<int>(cellWidth) / 6;
    logHeight = 10 * cellHeight;
}

void IAATableGUI::PressButton(int column) {
    switch (column) {
        case 0:
            if (controller) controller->nextTimeShowAds = 0;
            break;
        case 1: IAAController::ShowAppOpenAds(nullptr, "test", false); break;
        case 2: IAAController::ShowInterstitialAds(nullptr, "test", false); break;
        case 3: IAAController::ShowRewardAds(nullptr, nullptr, "test"); break;
        case 4: IAAController::ShowBanner(0); break;
        default: break;
    }
}

void IAATableGUI::OnGUI() {
    // The overlay toolkit is not part of the game yet; the content stays current for when it is.
    FillContent();
}

}  // namespace InAppAdvertising
