// Asked for a window where no display answers, the engine refuses with a reason instead of handing
// back one of SDL's invisible fallback windows.
#include "engine/app/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

class SavedEnv {
public:
    explicit SavedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) value_ = v;
    }
    ~SavedEnv() {
        if (value_) setenv(name_, value_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> value_;
};

TEST(WindowWithoutDisplay, OpenRefusesInsteadOfAnInvisibleWindow) {
    SavedEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":9871", 1);  // no server there
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string why;
    EXPECT_FALSE(engine::Window::DisplayAvailable(&why));
    engine::WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    std::string error;
    auto window = engine::Window::Open(o, &error);
    EXPECT_EQ(window, nullptr) << "a window nobody can see";
    EXPECT_FALSE(error.empty());
}

}  // namespace
