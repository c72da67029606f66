#pragma once
// The in-game developer console: commands filed by upper-cased name and alias words, a typed line
// run by its first word (names first, then aliases; an alias's command text replaces the word), a
// log of tagged lines coloured by level, and a small peek log that stays visible for a while when
// the console is hidden. It draws itself on the immediate-mode overlay while shown; while its input
// line has the keyboard, typed keys do not reach the game.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::gui {

class ConsoleCommand {
public:
    virtual ~ConsoleCommand() = default;
    // The words that followed the command name on the typed line.
    virtual void Execute(const std::vector<std::string>& args) = 0;
    virtual std::string name() const = 0;
    virtual std::string summary() const = 0;
    virtual std::string help() const = 0;
    // (alias word, command text); read once, when the command is registered.
    virtual std::vector<std::pair<std::string, std::string>> aliases() const { return {}; }
};

enum class ConsoleLevel { Log, Warning, Error };

class Console : public Behaviour {
public:
    static constexpr float PEEK_SECONDS = 5.0f;
    static constexpr std::size_t LINE_LIMIT = 500;

    struct Line {
        std::string text;
        ConsoleLevel level = ConsoleLevel::Log;
        std::string tag;  // upper case; empty for an untagged line
        float shownAt = 0;
        bool peek = false;
    };

    // Command classes registered for every console made from now on (one instance each).
    static void AddCommandType(std::function<std::unique_ptr<ConsoleCommand>()> make);

    // The run's console (made on first use, kept across scene loads; none after quit).
    static Console* instance();

    void Register(std::unique_ptr<ConsoleCommand> command);
    // Runs a typed line; an unknown first word answers an error line.
    void Execute(const std::string& line);
    ConsoleCommand* Find(const std::string& word) const;

    void Log(const std::string& tag, const std::string& message, ConsoleLevel level, bool peek);
    void Log(const std::string& message, bool peek);

    void Show(bool visible);
    bool visible() const { return _visible; }
    const std::vector<Line>& lines() const { return _lines; }
    void Clear() { _lines.clear(); }
    // The line being typed.
    std::string input;

    static Color LevelColor(ConsoleLevel level);

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;

private:
    void AddLines(const std::string& tag, const std::string& message, ConsoleLevel level, bool peek);
    std::map<std::string, std::shared_ptr<ConsoleCommand>> _commands;  // by upper-cased name
    std::map<std::string, std::pair<std::string, ConsoleCommand*>> _aliases;  // word -> (text, command)
    std::vector<Line> _lines;
    bool _visible = false;
    bool _focus = false;
    float _scroll = 0;
};

}  // namespace engine::gui
