/*
 * Hands out an Escape press once per frame by storing the number of the frame in which it was last
 * taken.
 */
#include "screens/BackKey.h"

#include "engine/core/PerRun.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace BackKey {

namespace {
engine::PerRun<long long> g_takenFrame{-1};
}

bool Take() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return false;
    const long long frame = engine::Time::frameCount();
    if (g_takenFrame.get() == frame) return false;
    g_takenFrame = frame;
    return true;
}

}  // namespace BackKey
