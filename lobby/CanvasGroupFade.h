#pragma once
// The popups' entrance: the group's alpha from 0 to 1 over a time, replacing a fade in progress.
namespace engine {
class CanvasGroup;
}

void FadeInCanvasGroup(engine::CanvasGroup* group, float seconds);
