/*
 * Draws the ad debug table and passes its button presses to the ad controller. Awake copies the
 * controller's network list, which fixes the row count, and registers for overlay drawing. On
 * every draw OnGUI first has the networks refill the label grid, then handles a resize drag, then
 * draws cells, buttons and, when switched on, the log. The log list is static, so the static Log
 * methods can be called without a table at hand.
 */
#include "services/IAATableGUI.h"

#include "engine/core/Debug.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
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
    // This is a copy: networks added to the controller later get no row here.
    if (controller) networks = controller->networks;
    numRows = static_cast<int>(networks.size());
    labelContent.assign(static_cast<std::size_t>(numRows), {});
    // Each new table starts with an empty log, and lines logged before the first table woke were
    // never stored.
    logContainer().clear();
    IAATableExits = true;
    engine::gui::AddReceiver(this);
}

void IAATableGUI::Log(const std::string& text) {
    if (IAATableExits) logContainer().push_back({"+ " + text, IAALogType::Normal});
}

void IAATableGUI::LogSuccess(const std::string& text) {
    if (IAATableExits) logContainer().push_back({"+ " + text, IAALogType::Success});
}

void IAATableGUI::LogError(const std::string& text) {
    IAAController* c = IAAController::instance();
    // The crash report depends only on the config, so an error is recorded even when no table
    // exists to show it.
    if (c && c->baseConfig && c->baseConfig->EnableBackendDebug()) platform::CrashReports::Instance().RecordException(text);
    if (IAATableExits) logContainer().push_back({"+ " + text, IAALogType::Error});
}

std::string IAATableGUI::MaskAdUnit(const std::string& id) {
    // An id of four characters or fewer comes back whole; "abcdefgh" becomes "...efgh".
    if (id.size() <= 4) return id;
    return "..." + id.substr(id.size() - 4);
}

std::string IAATableGUI::CountdownText(float d) {
    if (d <= 0) return "Ready";
    // A wait above 1000 seconds leaves the cell blank; 12.5 gives "12.50".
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
    // Clearing first keeps old text out of the row of a network that is null or leaves cells
    // unwritten.
    labelContent.assign(static_cast<std::size_t>(numRows), {});
    for (int row = 0; row < numRows; ++row)
        if (AdsNetworkManager* network = networks[static_cast<std::size_t>(row)].get()) network->FillGUIContent(labelContent, row);
}

void IAATableGUI::Resize(float dx) {
    // An infinite width would spread to every size and could not be cast to int.
    if (!std::isfinite(dx)) return;
    const float before = cellWidth;
    cellWidth = std::max(MIN_CELL_WIDTH, cellWidth + dx);
    // Height follows the width change actually applied, not dx, so hitting the minimum does not
    // distort the cells. From 200 by 60, a drag of +30 gives 230 by 69, text size 38 and log
    // height 690; a drag of -200 stops at 60 by 18.
    cellHeight += 0.3f * (cellWidth - before);
    textSize = static_cast<int>(cellWidth) / 6;
    logHeight = 10 * cellHeight;
}

void IAATableGUI::PressButton(int column) {
    switch (column) {
        case 0:
            // Zero lies in the past, so the interval no longer holds back the next request.
            if (controller) controller->nextTimeShowAds = 0;
            break;
        // The false keeps the interval in force, so a test request follows the same timing as a
        // real one.
        case 1: IAAController::ShowAppOpenAds(nullptr, "test", false); break;
        case 2: IAAController::ShowInterstitialAds(nullptr, "test", false); break;
        case 3: IAAController::ShowRewardAds(nullptr, nullptr, "test"); break;
        case 4: IAAController::ShowBanner(0); break;
        default: break;
    }
}

void IAATableGUI::OnDestroy() { engine::gui::RemoveReceiver(this); }

engine::Rect IAATableGUI::Cell(int column, int row) const {
    return engine::Rect(cellWidth * column, cellHeight * row, cellWidth, cellHeight);
}

engine::Rect IAATableGUI::ButtonRect(int column, int row) const {
    // The quarter-cell drop leaves a gap under the table. With two networks and default sizes,
    // button row 4 spans y 255 to 315, between the table's end at 240 and the log's top at 330.
    return engine::Rect(cellWidth * (column + 0.05f), cellHeight * (row + 0.25f), 0.9f * cellWidth, cellHeight);
}

void IAATableGUI::OnGUI() {
    using engine::Color;
    using engine::Rect;
    namespace gui = engine::gui;
    // Must come before the labels are drawn, since they index the grid by row up to numRows.
    FillContent();

    // The frame: the background and the rules; a horizontal drag inside the table resizes it.
    const float width = 5 * cellWidth;
    const float tableHeight = cellHeight * static_cast<float>(numRows + 2);
    const float logTop = 1.5f * cellHeight + tableHeight;
    const float frameHeight = tableHeight + cellHeight * 1.5f + (showLog ? logHeight : 0);
    gui::Box("", Rect(0, 0, width + 4, frameHeight));
    for (int c = 0; c <= 5; ++c) {
        // The inner rules start one cell lower, because the title runs across the first four
        // columns.
        const bool full = c == 0 || c == 4 || c == 5;
        const float top = full ? 0 : cellHeight;
        gui::Box("", Rect(cellWidth * c, top, 4, tableHeight + cellHeight - top));
    }
    for (int r : {0, 1, 2, numRows + 2}) gui::Box("", Rect(0, cellHeight * r, width + 4, 4));
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const float px = pointer.x;
    // The pointer's y counts from the bottom of the screen, while the table is laid out from the
    // top.
    const float py = static_cast<float>(engine::Screen::height()) - pointer.y;  // from the top
    if (engine::Input::GetMouseButton(0) && px >= 0 && px <= width && py >= 0 && py <= tableHeight) {
        // The first frame of a drag only stores the position; otherwise the table would jump by
        // the distance from the previous drag's end.
        if (_dragging) Resize(px - _dragX);
        _dragging = true;
        _dragX = px;
    } else {
        _dragging = false;
    }

    const Color white(1, 1, 1);
    gui::Label("DeviceReviews is disable", Rect(0, 0, 4 * cellWidth, cellHeight), white, textSize);
    if (gui::Button("LOG", Rect(4 * cellWidth + 2.5f, 2.5f, cellWidth - 5, cellHeight - 5))) showLog = !showLog;
    const char* headers[] = {"Network", "Open", "Inter", "Reward", "Banner"};
    for (int c = 0; c < 5; ++c) gui::Label(headers[c], Cell(c, 1), white, textSize);
    for (int row = 0; row < numRows; ++row)
        for (int c = 0; c < 5; ++c)
            gui::Label(labelContent[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)], Cell(c, row + 2), white,
                       c == 0 ? textSize : smallTextSize());
    if (gui::Button(Countdown(), ButtonRect(0, numRows + 2))) PressButton(0);
    for (int c = 1; c < 5; ++c)
        if (gui::Button("Show", ButtonRect(c, numRows + 2))) PressButton(c);

    if (!showLog) return;
    const auto& lines = logContainer();
    float contentHeight = 0;
    // The scroll view needs the full height before any line is drawn. A line is taken to wrap
    // every 65 bytes, so 130 need two cells of height and 131 need three. The drawing loop below
    // must use the same formula, or the last lines fall outside the scroll range.
    for (const IAALog& line : lines) contentHeight += std::ceil(static_cast<float>(line.content.size()) / 65.0f) * cellHeight;
    gui::BeginScrollView("iaa-log", Rect(0, logTop, width, logHeight), contentHeight, _scrollY);
    float y = 0;
    for (const IAALog& line : lines) {
        const float h = std::ceil(static_cast<float>(line.content.size()) / 65.0f) * cellHeight;
        const Color color = line.type == IAALogType::Success ? Color(0.3f, 1, 0.3f)
                            : line.type == IAALogType::Error ? Color(1, 0.3f, 0.3f)
                                                             : white;
        gui::Label(line.content, Rect(2.5f, y, width - 5, h), color, smallTextSize());
        y += h;
    }
    gui::EndScrollView();
}

}  // namespace InAppAdvertising
