#pragma once
// The developer table of the ad layer: each network's slot states, the time until the next
// full-screen ad may show, buttons that ask for each format, and a log, drawn on the developer
// overlay.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "services/AdsNetworkManager.h"

#include <string>
#include <vector>

namespace InAppAdvertising {

class IAAController;

enum class IAALogType { Normal = 0, Success = 1, Error = 2 };

struct IAALog {
    std::string content;  // the text with "+ " in front
    IAALogType type = IAALogType::Normal;
};

class IAATableGUI : public engine::Behaviour {
public:
    static constexpr float MIN_CELL_WIDTH = 60;  // a drag never shrinks the table to nothing

    static inline bool IAATableExits = false;
    static std::vector<IAALog>& logContainer();

    int numRows = 0;
    float cellWidth = 200;
    float cellHeight = 60;
    int textSize = 33;
    float logHeight = 600;
    std::vector<engine::Ref<AdsNetworkManager>> networks;
    LabelGrid labelContent;
    IAAController* controller = nullptr;
    bool showLog = false;

    static void Log(const std::string& text);
    static void LogSuccess(const std::string& text);
    static void LogError(const std::string& text);

    // Only the last four characters of an ad unit id are ever shown.
    static std::string MaskAdUnit(const std::string& id);
    // The countdown cell for d seconds until the next full-screen ad may show.
    static std::string CountdownText(float d);

    // Asks every network for its row.
    void FillContent();
    // The countdown cell now.
    std::string Countdown() const;
    // A horizontal drag of dx pixels over the table.
    void Resize(float dx);
    // The buttons of the last row: 0 resets the interval, 1 to 4 ask for each format ("test").
    void PressButton(int column);
    int smallTextSize() const { return (2 * textSize) / 3; }

    // A cell's rectangle, and a button's inside it.
    engine::Rect Cell(int column, int row) const;
    engine::Rect ButtonRect(int column, int row) const;

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;

private:
    float _scrollY = 0;
    bool _dragging = false;
    float _dragX = 0;
};

}  // namespace InAppAdvertising
