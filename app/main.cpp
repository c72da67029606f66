#include "engine/core/Debug.h"
int main() { engine::Debug::Log("motorace"); return 0; }
