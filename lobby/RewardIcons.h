#pragma once
// The pictures the reward panels show by the catalogue's names ("helmet_13", "suit_14",
// "moto_4", "decal_banner_0_1"). The content registers the function that makes them; the panels
// only ask. Without one a picture holding only the name stands in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class RewardIcons {
public:
    using Provider = std::function<std::shared_ptr<engine::Sprite>(const std::string& name)>;
    static void SetProvider(Provider provider);
    static std::shared_ptr<engine::Sprite> Find(const std::string& name);
    // The picture name at `index` of a catalogue icon list; empty outside the list.
    static std::string NameAt(const std::vector<std::string>& icons, int index);
    // Puts the picture on the image (nothing without an image).
    static void Show(engine::Image* image, const std::string& name);
};
