#pragma once
// The templates of the lobby's top bar ("Prefab/UI/UI_Top"), the rating prompt
// ("Prefab/UI/RateGamePopup") and the not-enough-cash offer ("Prefab/UI/PopupOfferCash").
namespace content {

void RegisterTopBarTemplates();

}  // namespace content
