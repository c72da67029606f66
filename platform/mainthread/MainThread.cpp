/*
 * Holds one locked list of callables for the process and an engine behaviour that empties it on
 * each Update. Post appends under the lock and, on the recorded main thread, makes sure the
 * behaviour exists. EnsureDrainer needs a current world and records its caller as the main thread.
 */
#include "platform/mainthread/MainThread.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PerRun.h"
#include "engine/core/World.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

struct Queue {
    std::mutex lock;
    std::vector<std::function<void()>> work;
    std::thread::id mainThread = std::this_thread::get_id();
};

Queue& Shared() {
    static Queue queue;
    return queue;
}

class MainThreadDrainer : public engine::Behaviour {
public:
    void Update() override { MainThread::Drain(); }
};

engine::Ref<MainThreadDrainer>& Drainer() {
    static engine::PerRun<engine::Ref<MainThreadDrainer>> ref;
    return ref.get();
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    {
        // The lock must end before IsMainThread is called, because that takes the same
        // non-recursive mutex.
        std::lock_guard lock(Shared().lock);
        Shared().work.push_back(std::move(work));
    }
    if (IsMainThread()) EnsureDrainer();
}

bool MainThread::IsMainThread() {
    std::lock_guard lock(Shared().lock);
    return Shared().mainThread == std::this_thread::get_id();
}

void MainThread::EnsureDrainer() {
    if (!engine::World::current() || Drainer()) return;
    {
        std::lock_guard lock(Shared().lock);
        Shared().mainThread = std::this_thread::get_id();
    }
    engine::GameObject* go = engine::GameObject::Create("Platform Main Thread");
    engine::Object::DontDestroyOnLoad(go);
    Drainer() = go->AddComponent<MainThreadDrainer>();
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Shared().lock);
        // Swapping leaves the shared list empty and frees the lock before any work runs. Work may
        // therefore call Post without deadlock, and what it posts waits for the next Drain.
        batch.swap(Shared().work);
    }
    for (auto& work : batch) {
        try {
            if (work) work();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[Platform] work posted to the main thread failed: ") + e.what());
        }
    }
}

}  // namespace platform
