#include "services/InternetConnectionManager.h"

bool InternetConnectionManager::CanReachToTheWorld() const { return false; }
