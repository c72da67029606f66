#pragma once
// The lobby's daily reward popup: the seven day tiles with their cash and item pictures, the
// countdown to midnight, CLAIM, the doubled claim with its pointing hand, EXTRA REWARD and the
// close button.
#include <string>

namespace engine {
class Transform;
}
class DailyRewardPopup;

namespace content {

DailyRewardPopup* BuildDailyRewardPopup(engine::Transform* parent);
// The picture name of a day's item ("helmet_13", "suit_14", "moto_4"); empty for a cash-only day.
std::string DailyItemPicture(int day);

}  // namespace content
