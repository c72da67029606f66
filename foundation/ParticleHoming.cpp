/*
 * Spawns coin images that scatter around a start point, wait a staggered moment and fly to the
 * target. Play builds one tween sequence per coin, whose last step starts a separate flight tween
 * that destroys the coin on arrival. The callbacks hold engine references and test them first,
 * since a coin, the layer or the target may be gone by the time they run.
 */
#include "foundation/ParticleHoming.h"

#include "engine/core/GameObject.h"
#include "engine/time/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <cmath>
#include <string>

namespace {
// The coins' own scatter: a visual effect draws nothing from the game's shared random numbers.
engine::RandomGenerator& Scatter() {
    // The fixed seed makes the scatter repeat the same series in each run.
    static engine::RandomGenerator generator(0xC0175u);
    return generator;
}

// The screen point of a transform: a UI node's centre, else its position.
engine::Vector2 ScreenPointOf(engine::Transform* t) {
    if (auto* rect = t->gameObject()->GetComponent<engine::RectTransform>()) return rect->screenCenter();
    return {t->position().x, t->position().y};
}
}  // namespace

void ParticleHoming::Play(engine::Vector3 start) {
    engine::RectTransform* layer = engine::EnsureRect(gameObject());
    for (int i = 0; i < count; ++i) {
        engine::Image* coin = engine::UIFactory::NewImage("Coin", transform(),
                                                          engine::UIPlace::At({0, 0}, {start.x, start.y}, {34, 34}),
                                                          engine::Color(1.0f, 0.8f, 0.15f, 1));
        // Keeps a coin from catching pointer input meant for the UI beneath it.
        coin->raycastTarget = false;
        engine::RectTransform* rect = coin->rectTransform();
        const float angle = Scatter().Range(0.0f, 6.2831853f);
        // The lower bound keeps coins off the exact centre: with a burstRadius of 90 they land 27
        // to 90 units away.
        const float radius = Scatter().Range(0.3f, 1.0f) * burstRadius;
        // Screen positions become this layer's own: the coins are anchored at its bottom left.
        engine::Vector2 local;
        layer->ScreenToLocal({start.x, start.y}, local);
        // Subtracting the rect's corner measures from the bottom left: local (0, 0) in a layer
        // whose rect starts at (-400, -300) becomes (400, 300).
        const engine::Vector2 origin = local - layer->rect().position();
        rect->SetAnchoredPosition(origin);
        const engine::Vector2 scatter = origin + engine::Vector2(std::cos(angle), std::sin(angle)) * radius;
        engine::Ref<engine::Transform> goal = target;
        engine::Ref<engine::RectTransform> self(rect);
        auto seq = engine::Tweens::NewSequence();
        seq->Append(engine::Tweens::To([self] { return self ? self->anchoredPosition() : engine::Vector2(); },
                                       [self](engine::Vector2 p) { if (self) self->SetAnchoredPosition(p); }, scatter,
                                       0.25f)
                        ->SetEase(engine::Ease::OutQuad));
        // Spreads the departures evenly: with 12 coins and 0.6 s the first waits 0 s and the last
        // 0.6 s. A single coin divides by 1 instead of 0.
        seq->AppendInterval(spread * static_cast<float>(i) / static_cast<float>(count > 1 ? count - 1 : 1));
        // The target's position is read when the coin departs, not when Play is called, so a
        // target that moved meanwhile is still met. The flight time is the one set at Play.
        seq->AppendCallback([self, goal, layer = engine::Ref<engine::RectTransform>(layer), flightTime = flightTime] {
            if (!self || !layer) return;
            // Without a target the coin stays where it is for the flight time and is then
            // destroyed.
            engine::Vector2 end = self->anchoredPosition();
            if (engine::Transform* g = goal.get()) {
                engine::Vector2 p;
                layer->ScreenToLocal(ScreenPointOf(g), p);
                end = p - layer->rect().position();
            }
            engine::Tweens::To([self] { return self ? self->anchoredPosition() : engine::Vector2(); },
                               [self](engine::Vector2 p) { if (self) self->SetAnchoredPosition(p); }, end, flightTime)
                ->SetEase(engine::Ease::InQuad)
                ->SetTarget(self.get())
                ->OnComplete([self] { if (self) engine::Object::Destroy(self->gameObject()); });
        });
        seq->SetTarget(rect);
    }
}

// Counts all children of this transform, so it matches the coins only while nothing else is
// parented here.
int ParticleHoming::flying() const { return static_cast<int>(transform()->childCount()); }
