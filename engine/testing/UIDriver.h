#pragma once
// Drives the UI in tests by node path, through the real input path: press("Pause/Continue") puts a
// finger down at the node's centre, steps a frame, lifts it and steps again, after checking that
// the press would land; when it would not, nothing is pressed and the result says why (not found,
// inactive, not interactable, blocked by what). A path names a node by its trailing names
// ("Screen/Panel/Button"), or from a root when it starts with "/".
#include "engine/math/Vector.h"
#include "engine/testing/TestWorld.h"

#include <string>

namespace engine {
class GameObject;
}

namespace engine::testing {

struct PressResult {
    enum class Outcome { Pressed, NotFound, Inactive, NotInteractable, Blocked };
    Outcome outcome = Outcome::NotFound;
    std::string detail;  // the blocker's path, the inactive node, or what is not interactable
    explicit operator bool() const { return outcome == Outcome::Pressed; }
    std::string describe() const;
};

class UIDriver {
public:
    explicit UIDriver(TestWorld& world) : world_(world) {}

    // Whether a press would land, without pressing (a drag: whether a press or a drag would).
    PressResult check(const std::string& path) const { return Check(path, false); }
    PressResult press(const std::string& path);
    // Press, move by `delta` screen pixels over `frames` frames, release.
    PressResult drag(const std::string& path, Vector2 delta, int frames = 10);
    // A raw press at a screen point (what lands there is the UI's business).
    void pressAt(Vector2 screen);

    // The node's text (a label, an input field, or the first label below it); "" without one.
    std::string text(const std::string& path) const;
    // Active, not faded out by its groups, panels or own colour, and on screen.
    bool shown(const std::string& path) const;
    // The UI tree: one node a line, with its kinds, state, rectangle and text.
    std::string dump() const;

    GameObject* find(const std::string& path) const;
    static std::string PathOf(const GameObject* go);

    static constexpr long long kFinger = 7001;

private:
    PressResult Check(const std::string& path, bool drag) const;
    TestWorld& world_;
};

}  // namespace engine::testing
