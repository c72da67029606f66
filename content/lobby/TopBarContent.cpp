#include "content/lobby/LobbyPanels.h"

namespace content {

// Nothing yet: the lobby has no top bar until its screen is built.
void BuildTopBar(engine::Transform*) {}

}  // namespace content
