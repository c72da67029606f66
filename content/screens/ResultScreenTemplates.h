#pragma once
// The pause and result screens' templates under "Prefab/UI/".
namespace content {

void RegisterResultScreenTemplates();

}  // namespace content
