// The routine scheduler: started routines, their waits and when each resumes.
#include "engine/core/World.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace engine {

detail::RoutineEntry::~RoutineEntry() {
    // StartRoutine took the root frame over from the Routine, so the entry must free it. That
    // happens when the last shared reference goes.
    if (root) root.destroy();
}

// Follows the child links to the innermost routine, whose wait decides when the whole chain
// resumes.
detail::RoutineCoro detail::RoutineEntry::leaf() const {
    RoutineCoro h = root;
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

RoutineHandle World::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner || !owner->alive()) return {};
    // Routines stop when their behaviour is disabled, so a disabled one starts none.
    if (!owner->isActiveAndEnabled()) {
        GameObject* go = owner->gameObject();
        std::string name = go ? go->name() : std::string("?");
        Debug::LogWarning(go && !go->activeInHierarchy() ? "A routine cannot start on the inactive object " + name
                                                          : "A routine cannot start on a disabled behaviour of " + name);
        return {};
    }
    auto entry = std::make_shared<detail::RoutineEntry>();
    entry->owner = owner;
    entry->root = routine.release();
    // Listed before the first resume, so a body that disables its owner or stops its routines
    // finds this entry too. The local reference keeps the frame alive meanwhile.
    routines_.push_back(entry);
    RoutineHandle handle{std::weak_ptr<detail::RoutineEntry>(entry)};
    entry->root.resume();
    // A routine that ended or failed in its first run needs no scheduling. The returned handle
    // refers to the entry weakly and does not keep it.
    if (entry->root && (entry->root.done() || entry->root.promise().failed)) {
        entry->done = true;
        std::erase(routines_, entry);
    }
    return handle;
}

void World::StopRoutine(const RoutineHandle& handle) {
    auto e = handle.entry().lock();
    if (!e) return;
    // The flag matters besides the removal, because a ResumeRoutines pass under way holds its own
    // copy of the list and skips entries that are done.
    e->done = true;
    std::erase(routines_, e);
}

void World::StopRoutines(Behaviour* owner) {
    if (routines_.empty()) return;
    std::vector<std::shared_ptr<detail::RoutineEntry>> stopped;
    // Entries whose owner no longer exists are swept out along with this owner's.
    for (auto& e : routines_)
        if (e->owner.get() == owner || !e->owner) {
            e->done = true;
            stopped.push_back(e);
        }
    if (stopped.empty()) return;
    std::erase_if(routines_, [](auto& e) { return e->done; });
    // Frames are destroyed when the last reference goes, after the list no longer holds them.
}

void World::ResumeRoutines(WaitKind group) {
    if (routines_.empty()) return;
    // The copy keeps each frame alive while it runs, even if it stops itself, and leaves routines
    // started during the pass for a later one.
    auto snapshot = routines_;
    for (auto& e : snapshot) {
        if (e->done) continue;
        if (!e->owner) {
            e->done = true;
            continue;
        }
        detail::RoutineCoro leaf = e->leaf();
        if (!leaf || leaf.done()) continue;
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait.kind) {
            case WaitKind::FixedUpdate:
                // A wait recorded at index 4 resumes once the index is 5, so it cannot resume in
                // the step that recorded it.
                ready = group == WaitKind::FixedUpdate && p.token < fixedIndex_;
                break;
            case WaitKind::EndOfFrame:
                ready = group == WaitKind::EndOfFrame && p.token < eofIndex_;
                break;
            case WaitKind::NextFrame:
                ready = group == WaitKind::NextFrame && p.token < time_.frameCount;
                break;
            // A small tolerance keeps sums of frame steps (0.1 + 0.1 + 0.1) from missing their frame.
            case WaitKind::Seconds:
                // Timed waits are checked in the next-frame group. The token test makes even a
                // wait of zero seconds last until the following frame.
                ready = group == WaitKind::NextFrame && p.token < time_.frameCount &&
                        time_.time + 1e-5 >= p.startTime + p.wait.seconds;
                break;
            case WaitKind::RealSeconds:
                ready = group == WaitKind::NextFrame && p.token < time_.frameCount &&
                        time_.realtime + 1e-5 >= p.startTime + p.wait.seconds;
                break;
            case WaitKind::Until:
                // An empty condition counts as met. The condition is called only after the group
                // and frame tests pass, so at most once per pass for each routine.
                ready = group == WaitKind::NextFrame && p.token < time_.frameCount && (!p.wait.until || p.wait.until());
                break;
        }
        if (!ready) continue;
        leaf.resume();
        // The root decides whether the entry is finished; a nested routine that ended does not
        // finish it by itself.
        if (e->root.done() || e->root.promise().failed) e->done = true;
    }
    std::erase_if(routines_, [](auto& e) { return e->done; });
}

}  // namespace engine
