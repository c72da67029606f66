#include "screens/UI_Initialize.h"

bool UI_Initialize::skip = false;
