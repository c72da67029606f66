#pragma once
// The race intro: a camera flight over the track that then opens the race HUD.
#include "screens/UI.h"

class UI_InGame_Intro : public UI {};
