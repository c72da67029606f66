/*
 * Carries out the console commands: each Execute checks its words, changes the player data, a
 * developer flag or the running race, and reports through the console. Player data is changed
 * directly through GameData or LevelCheats, while race outcomes are only requested as events on
 * the dispatcher. Missing managers are tolerated, usually by doing nothing. RegisterCommands must
 * run before a console can know these commands.
 */
#include "devtools/ZoreConsoleUtility.h"

#include "data/GameData.h"
#include "data/VeskManager.h"
#include "devtools/CheatManager.h"
#include "devtools/LevelCheats.h"
#include "devtools/VorZoreClass.h"
#include "engine/core/Debug.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <memory>

namespace ZoreConsoleUtility {

namespace {

using engine::gui::Console;
using engine::gui::ConsoleLevel;

// Without a console the message is dropped; the command itself still takes effect.
void LogLine(const std::string& message) {
    if (Console* console = Console::instance()) console->Log(message, true);
}

void ErrorLine(const std::string& tag, const std::string& message) {
    if (Console* console = Console::instance()) console->Log(tag, message, ConsoleLevel::Error, true);
}

// Accepts a word only if all of it is a number that fits an int: "12", "+12" and "-12" pass, while
// "12x", "+" and the empty word fail. The plus is skipped by hand because std::from_chars does not
// accept one.
bool ParseInt(const std::string& word, int& out) {
    const char* begin = word.data();
    if (!word.empty() && word[0] == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, word.data() + word.size(), out);
    return !word.empty() && ec == std::errc() && end == word.data() + word.size();
}

// Clears the manager's consoleVisible flag along with the console, so the two stay in step.
void HideConsole() {
    if (Console* console = Console::instance()) console->Show(false);
    if (VeskManager* vesk = VeskManager::Instance.get()) vesk->consoleVisible = false;
}

void Dispatch(int key) {
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->dispatch(key);
}

}  // namespace

void Close::Execute(const std::vector<std::string>&) { HideConsole(); }

// The text of sm_max is built on each call from the counter's current maximum: with a maximum of
// 5000 it stands for "set_money 5000".
Aliases HackMoney::aliases() const {
    // Without an authored maximum the counter holds any 32-bit amount.
    std::int32_t max = std::numeric_limits<std::int32_t>::max();
    if (GameData* data = GameData::instance(); data && data->coin.max >= 0) max = data->coin.max;
    return {{"sm", "set_money"}, {"sm_max", "set_money " + std::to_string(max)}};
}

void HackMoney::Execute(const std::vector<std::string>& args) {
    if (args.size() != 1) return ErrorLine("Hack Money", "incorrect arguments");
    int amount = 0;
    if (!ParseInt(args[0], amount)) return ErrorLine("Hack Money", args[0] + " is not a interger value");
    GameData* data = GameData::instance();
    if (!data) return;
    data->coin.value(amount);
    // The value is read back instead of printing amount, because the counter may have clamped it,
    // for example a negative amount to 0.
    LogLine("Set Your cash to " + std::to_string(data->coin.value()) + "!!");
}

void HackLevel::Execute(const std::vector<std::string>& args) {
    if (args.size() != 1) return ErrorLine("Hack Level", "incorrect arguments");
    int n = 0;
    if (!ParseInt(args[0], n)) return ErrorLine("Hack Level", args[0] + " is not a interger value");
    // With false the levels after n keep their stars, so going back to a lower level does not lock
    // later ones. UnlockTo also clamps n, and the message below shows the clamped number.
    n = LevelCheats::UnlockTo(n, false);
    // UnlockTo returns at least 1 when there is a campaign, so 0 can only mean that there is none.
    if (n == 0) return ErrorLine("Hack Level", "no campaign");
    HideConsole();
    LevelCheats::ReloadActiveScene();
    if (VeskManager* vesk = VeskManager::Instance.get()) vesk->ShowText("Set Your level to " + std::to_string(n) + "!!");
}

void HackBike::Execute(const std::vector<std::string>& args) {
    GameData* data = GameData::instance();
    if (!data) return;
    if (args.size() == 1 && args[0] == "all") {
        for (const MotorbikeData& bike : data->motorbikeDatas) {
            // Bikes that are not available or already owned are passed over without a message, so
            // repeating "give_bike all" adds nothing twice.
            if (!bike.available || data->ContainsPurchaseMotorbike(bike.ID)) continue;
            data->AddPurchaseMotorbike(bike.ID, 0, 0);
            LogLine("Unlock bike " + std::to_string(bike.ID) + "!!");
        }
        return;
    }
    int id = 0;
    if (args.size() == 1 && ParseInt(args[0], id)) {
        for (const MotorbikeData& bike : data->motorbikeDatas) {
            if (bike.ID != id) continue;
            // Leaves the search for the error line at the end: an unavailable or owned bike is
            // answered in the same way as an unknown ID.
            if (!bike.available || data->ContainsPurchaseMotorbike(id)) break;
            data->AddPurchaseMotorbike(id, 0, 0);
            LogLine("Unlock bike " + std::to_string(id) + "!!");
            HideConsole();
            engine::Debug::Log(std::to_string(id));
            return;
        }
    }
    ErrorLine("Hack bike", "incorrect arguments");
}

void HackDecal::Execute(const std::vector<std::string>& args) {
    int decal = 0;
    if (args.size() != 1 || !ParseInt(args[0], decal)) return ErrorLine("Hack decal", "incorrect arguments");
    GameData* data = GameData::instance();
    // The selection is an index into the owned bikes. It is checked against both ends because
    // AddDecal is given that index, not a bike ID.
    if (!data || data->selectPurchaseMotorbikeIndex() < 0 ||
        data->selectPurchaseMotorbikeIndex() >= static_cast<int>(data->_purchaseMotorbikes.size()))
        return ErrorLine("Hack decal", "no bike is selected");
    data->AddDecal(data->selectPurchaseMotorbikeIndex(), decal);
}

Aliases GamePlay::aliases() const {
    return {{"ing", "ingame"},
            {"ing_aon", "ingame auto_drive_on"},
            {"ing_aoff", "ingame auto_drive_off"},
            {"ing_w", "ingame win"},
            {"ing_l", "ingame lose"},
            {"ing_p", "ingame finish_at_position"}};
}

bool GamePlay::ParseCode(const std::string& word, Code& code) {
    // The position of a name is its Code value, so this table has to keep the order of the enum.
    static const char* NAMES[] = {"auto_drive_on", "auto_drive_off", "win", "lose", "finish_at_position"};
    int number = -1;
    // A number is tried first: "2" gives win, and "7" fails at once without being looked up as a
    // name. Other words are compared in lower case, so "WIN" gives win too.
    if (ParseInt(word, number)) {
        if (number < 0 || number > 4) return false;
        code = static_cast<Code>(number);
        return true;
    }
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 5; ++i)
        if (lower == NAMES[i]) {
            code = static_cast<Code>(i);
            return true;
        }
    return false;
}

void GamePlay::Execute(const std::vector<std::string>& args) {
    if (args.empty()) return ErrorLine("Ingame", "incorrect arguments");
    Code code{};
    if (!ParseCode(args[0], code)) return;
    switch (code) {
        case Code::auto_drive_on:
            // The flag lasts beyond the current race, for set-ups still to come, while the event
            // goes out at once to whoever is listening now.
            CheatManager::isAutoPlay = true;
            Dispatch(EventKey::RequestAutoDriveOn);
            LogLine("auto drive");
            break;
        case Code::auto_drive_off:
            CheatManager::isAutoPlay = false;
            Dispatch(EventKey::RequestAutoDriveOff);
            LogLine("auto ");
            break;
        case Code::win: Dispatch(EventKey::RequestWinLevel); break;
        case Code::lose: Dispatch(EventKey::RequestLoseLevel); break;
        case Code::finish_at_position: {
            int place = 0;
            // The only code that needs a second word: "ingame 4 2" sends the request with place 2.
            if (args.size() < 2 || !ParseInt(args[1], place)) return ErrorLine("Ingame", "finish_at_position <place>");
            if (EventDispatcher* bus = EventDispatcher::Instance()) bus->dispatch(EventKey::RequestFinishAtPosition, place);
            break;
        }
    }
}

Aliases VorState::aliases() const {
    return {{"V_0_0", "Vor show_info 0"}, {"V_0_1", "Vor show_info 1"}, {"V_1_0", "Vor f_lootBox 0"}, {"V_1_1", "Vor f_lootBox 1"}};
}

void VorState::Execute(const std::vector<std::string>& args) {
    if (args.empty()) return;
    // Changes a flag only for exactly "0" or "1"; a missing or different second word leaves it as
    // it was.
    auto flag = [&](engine::PerRun<bool>& f) {
        if (args.size() < 2) return;
        if (args[1] == "0") f = false;
        else if (args[1] == "1") f = true;
    };
    if (args[0] == "f_lootBox") flag(VorZoreClass::forceShowLootbox);
    else if (args[0] == "show_info") flag(VorZoreClass::showMapInfo);
}

void RegisterCommands() {
    // Makes repeated calls harmless; without it each further call would file the command types
    // again.
    static bool done = false;
    if (done) return;
    done = true;
    Console::AddCommandType([] { return std::make_unique<Close>(); });
    Console::AddCommandType([] { return std::make_unique<HackMoney>(); });
    Console::AddCommandType([] { return std::make_unique<HackLevel>(); });
    Console::AddCommandType([] { return std::make_unique<HackBike>(); });
    Console::AddCommandType([] { return std::make_unique<HackDecal>(); });
    Console::AddCommandType([] { return std::make_unique<GamePlay>(); });
    Console::AddCommandType([] { return std::make_unique<VorState>(); });
}

}  // namespace ZoreConsoleUtility
