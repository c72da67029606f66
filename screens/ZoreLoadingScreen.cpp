#include "screens/ZoreLoadingScreen.h"

CallHistory& ZoreLoadingScreen::requests() {
    static CallHistory list;
    return list;
}

void ZoreLoadingScreen::OpenInGame(const std::string& sceneName, const std::string& sceneBannerName) {
    requests().push_back("OpenInGame|" + sceneName + "|" + sceneBannerName);
}
