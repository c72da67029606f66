#include "foundation/ApplicationState.h"

#include "engine/core/Application.h"

#include <clocale>
#include <locale>

void ApplicationState::RunOnStart() {
    // A new world clears the engine's listeners, so look before adding rather than trusting a
    // once-per-process flag.
    engine::Delegate<void()> quit(&ApplicationState::Quit);
    if (!engine::Application::quitting().Contains(quit)) engine::Application::quitting().Add(quit);
    // Numbers and dates format and parse the same whatever the user's locale.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}

void ApplicationState::Quit() { _isQuitting = true; }
