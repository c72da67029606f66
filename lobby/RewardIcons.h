#pragma once
// The pictures the reward panels show by the catalogue's names ("helmet_13", "suit_14",
// "moto_4", "decal_banner_0_1"). The content registers the function that makes them; the panels
// only ask. Without one a picture holding only the name stands in.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class RewardIcons {
public:
    using Provider = std::function<std::shared_ptr<engine::Sprite>(const std::string& name)>;
    static void SetProvider(Provider provider);
    static std::shared_ptr<engine::Sprite> Find(const std::string& name);
    // Puts the picture on the image (nothing without an image).
    static void Show(engine::Image* image, const std::string& name);
};
