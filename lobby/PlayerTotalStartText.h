#pragma once
// A label with the stars won over the whole campaign, out of three per level.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

class PlayerTotalStartText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;

    // "{stars}/{3 x levels}" over the game manager's level list; locked levels count nothing.
    static std::string Total();

    void Awake() override;
};
