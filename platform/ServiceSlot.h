#pragma once
// The run's instance of a platform service: the desktop implementation made on first use unless a
// test (or the game's shutdown) set another. Thread-safe.
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

template <class Service>
class ServiceSlot {
public:
    explicit ServiceSlot(std::function<std::shared_ptr<Service>()> makeDefault) : _make(std::move(makeDefault)) {}

    Service& Get() {
        std::lock_guard lock(_mutex);
        if (!_instance) _instance = _make();
        return *_instance;
    }
    void Set(std::shared_ptr<Service> service) {
        std::shared_ptr<Service> old;
        {
            std::lock_guard lock(_mutex);
            old = std::move(_instance);
            _instance = std::move(service);
        }
        // The old service shuts down (joining its threads) outside the lock.
    }

private:
    std::mutex _mutex;
    std::shared_ptr<Service> _instance;
    std::function<std::shared_ptr<Service>()> _make;
};

}  // namespace platform
