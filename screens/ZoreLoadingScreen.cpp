#include "screens/ZoreLoadingScreen.h"

std::vector<std::string>& ZoreLoadingScreen::requests() {
    static std::vector<std::string> list;
    return list;
}

void ZoreLoadingScreen::OpenInGame(const std::string& sceneName, const std::string& sceneBannerName) {
    requests().push_back("OpenInGame|" + sceneName + "|" + sceneBannerName);
}
