#pragma once
// The full-screen ad of the simulated networks: a window-sized overlay on the top UI layer naming
// the network and the format, with a countdown, that takes every press while it is up. It goes
// away when the network reports the ad's end, or by itself when its time is up (a network that
// loses the close leaves the game to the controller's safety net, not to a stuck overlay).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class Text;
}

namespace InAppAdvertising {

class IAdOverlayView {
public:
    virtual ~IAdOverlayView() = default;
    virtual void Open(const std::string& network, const std::string& format, float seconds) = 0;
    virtual void Close() = 0;
};

class AdOverlay : public engine::Behaviour, public IAdOverlayView {
public:
    // Builds the overlay's run-long object (hidden).
    static AdOverlay* Create();
    // A view that reaches the overlay while its object lives and does nothing after.
    static std::shared_ptr<IAdOverlayView> Borrow(AdOverlay* overlay);

    void Open(const std::string& network, const std::string& format, float seconds) override;
    void Close() override;
    bool isOpen() const { return _remaining > 0; }

    void Update() override;

private:
    void Refresh();
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _label;
    std::string _title;
    float _remaining = 0;
};

}  // namespace InAppAdvertising
