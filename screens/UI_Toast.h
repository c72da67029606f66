#pragma once
// A framed message label that closes itself after DEFAULT_AUTO_CLOSE_TIME seconds.
#include "engine/core/Object.h"
#include "screens/UI.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

class UI_Toast : public UI {
public:
    static constexpr float DEFAULT_AUTO_CLOSE_TIME = 3;

    engine::Ref<engine::Image> UI_frame;
    engine::Ref<engine::Text> UI_contents;
    float FRAME_WIDTH_SPACE = 40;
    float FRAME_HEIGHT_SPACE = 24;

    static UI_Toast* Show(engine::Transform* parent, const std::string& contents);
    void OnBack();
    void Start() override;
};
