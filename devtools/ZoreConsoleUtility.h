/*
 * Declares one class per console command, each giving the console its name, summary, help text
 * and, where there are any, short aliases. An alias pairs a short word with the full command line
 * it stands for, arguments included. The commands hold no state of their own: Execute gets the
 * words after the command name and works on shared game objects, so a command can be created anew
 * for every console.
 */
#pragma once
// The game's own commands of the developer console: cash, level, bikes, decals, race outcomes and
// the developer flags.
#include "engine/gui/Console.h"

#include <string>
#include <utility>
#include <vector>

namespace ZoreConsoleUtility {

using Aliases = std::vector<std::pair<std::string, std::string>>;

class Close : public engine::gui::ConsoleCommand {
public:
    void Execute(const std::vector<std::string>& args) override;
    std::string name() const override { return "close_cheat"; }
    std::string summary() const override { return "Close the Console"; }
    std::string help() const override { return "close_cheat"; }
    Aliases aliases() const override { return {{"cl", "close_cheat"}}; }
};

// The amount may carry a sign and has to fit 32 bits; the cash counter then applies its own
// limits.
class HackMoney : public engine::gui::ConsoleCommand {
public:
    void Execute(const std::vector<std::string>& args) override;
    std::string name() const override { return "set_money"; }
    std::string summary() const override { return "Set your money to any amount that you want!"; }
    std::string help() const override { return "set_money <amount>"; }
    Aliases aliases() const override;
};

// Levels count from 1, and numbers outside the campaign are brought to its nearest end. Unlike the
// keypad's level mode, it leaves the levels after the chosen one as they are.
class HackLevel : public engine::gui::ConsoleCommand {
public:
    void Execute(const std::vector<std::string>& args) override;
    std::string name() const override { return "set_level"; }
    std::string summary() const override { return "Set your level to any number that you want!"; }
    std::string help() const override { return "set_level <level>"; }
};

// Takes the bike's ID, not its place in the list, or the word "all". Only a single ID closes the
// console on success.
class HackBike : public engine::gui::ConsoleCommand {
public:
    void Execute(const std::vector<std::string>& args) override;
    std::string name() const override { return "give_bike"; }
    std::string summary() const override { return "give you a specific bike or everybike available in store"; }
    std::string help() const override { return "give_bike <bikeID>\n give_bike all"; }
};

// Works on the selected bike, so one must be owned and selected first.
class HackDecal : public engine::gui::ConsoleCommand {
public:
    void Execute(const std::vector<std::string>& args) override;
    std::string name() const override { return "give_decal"; }
    std::string summary() const override { return "give you a specific decal of a equipped bike"; }
    std::string help() const override { return "give_decal <decalID>"; }
};

class GamePlay : public engine::gui::ConsoleCommand {
public:
    // The numbers are part of the command's input, since a code can be typed as a number, and they
    // index the name table in ParseCode. Changing the order means changing both.
    enum class Code { auto_drive_on = 0, auto_drive_off = 1, win = 2, lose = 3, finish_at_position = 4 };
    // A code's name (any case) or number; false when it names no code.
    static bool ParseCode(const std::string& word, Code& code);

    void Execute(const std::vector<std::string>& args) override;
    std::string name() const override { return "ingame"; }
    std::string summary() const override { return "Ingame Cheat Code"; }
    std::string help() const override { return "ingame <code>"; }
    Aliases aliases() const override;
};

// The first word picks the flag and the second sets it. Flag names must match in case, unlike the
// codes of GamePlay.
class VorState : public engine::gui::ConsoleCommand {
public:
    void Execute(const std::vector<std::string>& args) override;
    std::string name() const override { return "Vor"; }
    std::string summary() const override { return "Vor cheat code for easier testing,\ncan use V for short"; }
    std::string help() const override {
        return "f_lootBox 0/1: force open lootbox every level, 1 to turn on, 0 to turn off";
    }
    Aliases aliases() const override;
};

// Files the seven commands for every console made from now on.
void RegisterCommands();

}  // namespace ZoreConsoleUtility
