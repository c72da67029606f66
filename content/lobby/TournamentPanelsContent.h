#pragma once
// The tournament's panels: the entry card of the race modes' knockout tab (with the give-up
// choice over the race modes), the knockout tutorial over a tournament race's intro, and the
// result's give-up choice and item offer.
#include "data/TournamentGameData.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

class TournamentGiveUpPanel;
class TournamentItemRewardPopup;

namespace content {

// The entry card in `content` (the knockout tab); its give-up choice goes over `overlay`.
void BuildTournamentEntry(engine::Transform* content, engine::Transform* overlay);
// Hidden until shown; the name of its root is TournamentGiveUpPanel.
TournamentGiveUpPanel* BuildTournamentGiveUpPanel(engine::Transform* parent);
TournamentItemRewardPopup* BuildTournamentItemRewardPopup(engine::Transform* parent);
// Shown with its parent; hides itself outside tournament races.
void BuildTournamentTutorial(engine::Transform* parent);

// The picture of a catalogue suit or helmet offered by a round (by kind, catalogue id and the
// catalogue's icon name). Drawn here from the item's colour and model; the one place to change
// when the shops' own item icons are to be used instead.
std::shared_ptr<engine::Sprite> TournamentItemIcon(TournamentRoundData::RewardType type, int id, const std::string& iconName);

}  // namespace content
