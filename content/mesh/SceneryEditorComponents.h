#pragma once
// Scene-editor generators of track scenery. Their output is carried by the scenes; in the game they
// are components without behaviour.
#include "engine/Engine.h"

class SetupEnviroment : public engine::Behaviour {};
class LightmappingManager : public engine::Behaviour {};
class MapObjectGenerator : public engine::Behaviour {};
class MapObjectPathGenerator : public engine::Behaviour {};
class MapObjectReposition : public engine::Behaviour {};
class MapPlaneObjectGenerator : public engine::Behaviour {};
class MapPlaneObjectPathGenerator : public engine::Behaviour {};
class MapTelephonePoleLineGenerator : public engine::Behaviour {};
class RandomObjectGenerator : public engine::Behaviour {};
class RandomObjectTargetGenerator : public engine::Behaviour {};
