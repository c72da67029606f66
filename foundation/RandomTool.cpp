/*
 * Decides a chance with one engine draw; a percent of 1 passes every time.
 */
#include "foundation/RandomTool.h"

#include "engine/time/Random.h"

bool RandomTool::Percent(float percent) { return percent >= engine::Random::value(); }
