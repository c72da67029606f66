#pragma once
// The lucky cards offered after some won campaign races. The cards are not built yet: the object
// exists so the reward panel can show and hide it.
#include "engine/core/Component.h"

class LuckyCardPanel : public engine::Behaviour {};
