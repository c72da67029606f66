/*
 * Runs typed commands and keeps the log they write to. Every log line passes through AddLines,
 * which signs the console up as a GUI receiver when there is something to show; OnGUI draws it and
 * signs off once the console is hidden and no peek line is fresh. Command factories gather in a
 * static list that Awake turns into instances, so a factory added later reaches only consoles made
 * after it.
 */
#include "engine/gui/Console.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PerRun.h"
#include "engine/core/World.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace engine::gui {

namespace {

// A static inside a function is built on first use, so factories can be added during static
// initialisation of other files.
std::vector<std::function<std::unique_ptr<ConsoleCommand>()>>& CommandTypes() {
    static std::vector<std::function<std::unique_ptr<ConsoleCommand>()>> types;
    return types;
}

Ref<Console>& Live() {
    static PerRun<Ref<Console>> ref;
    return ref.get();
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char may hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Splits at whitespace, so repeated blanks vanish and a blank line gives no words. Quotes have no
// special meaning.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

constexpr float LINE_HEIGHT = 20;

}  // namespace

void Console::AddCommandType(std::function<std::unique_ptr<ConsoleCommand>()> make) {
    CommandTypes().push_back(std::move(make));
}

Console* Console::instance() {
    if (Console* live = Live().get()) return live;
    // Callers must be ready for null: no console is created while quitting or without a current
    // world.
    if (Application::isQuitting() || !World::current()) return nullptr;
    GameObject* go = GameObject::Create("Developer Console");
    Object::DontDestroyOnLoad(go);
    Live() = go->AddComponent<Console>();
    return Live().get();
}

void Console::Awake() {
    for (auto& make : CommandTypes())
        if (auto command = make()) Register(std::move(command));
}

void Console::OnDestroy() { RemoveReceiver(this); }

void Console::Register(std::unique_ptr<ConsoleCommand> command) {
    if (!command) return;
    ConsoleCommand* raw = command.get();
    for (const auto& [word, text] : raw->aliases()) {
        // Execute looks up just the first word, so an alias containing a space could never match.
        if (word.find(' ') != std::string::npos) continue;
        _aliases[Upper(word)] = {text, raw};
    }
    _commands[Upper(raw->name())] = std::move(command);
}

ConsoleCommand* Console::Find(const std::string& word) const {
    auto it = _commands.find(Upper(word));
    if (it != _commands.end()) return it->second.get();
    auto a = _aliases.find(Upper(word));
    return a == _aliases.end() ? nullptr : a->second.second;
}

void Console::Execute(const std::string& typed) {
    std::vector<std::string> words = Words(typed);
    if (words.empty()) return;
    AddLines("", "> " + typed, ConsoleLevel::Log, false);
    // Handled before the tables, so a registered command called HELP cannot be reached by typing.
    if (Upper(words[0]) == "HELP") {
        for (const auto& [name, command] : _commands) AddLines("", command->name() + ": " + command->summary(), ConsoleLevel::Log, false);
        return;
    }
    ConsoleCommand* command = nullptr;
    if (auto it = _commands.find(Upper(words[0])); it != _commands.end()) {
        command = it->second.get();
    } else if (auto a = _aliases.find(Upper(words[0])); a != _aliases.end()) {
        // The alias word stands for its command text.
        std::string line = a->second.first;
        // Typed arguments go after the alias text. If \"go\" stands for \"warp home\", typing \"go
        // 5\" gives \"warp home 5\", and the command receives \"home\" and \"5\".
        for (std::size_t i = 1; i < words.size(); ++i) line += " " + words[i];
        words = Words(line);
        command = a->second.second;
    }
    if (!command || words.empty()) {
        AddLines("CONSOLE", "unknown command " + words.front(), ConsoleLevel::Error, false);
        return;
    }
    command->Execute(std::vector<std::string>(words.begin() + 1, words.end()));
}

void Console::Log(const std::string& tag, const std::string& message, ConsoleLevel level, bool peek) {
    AddLines(Upper(tag), message, level, peek);
}

void Console::Log(const std::string& message, bool peek) { AddLines("", message, ConsoleLevel::Log, peek); }

void Console::AddLines(const std::string& tag, const std::string& message, ConsoleLevel level, bool peek) {
    std::istringstream in(message);
    std::string text;
    bool any = false;
    // The second condition lets an empty message still add one blank line. \"a\\nb\" adds two
    // lines, while a trailing newline adds no extra one.
    while (std::getline(in, text) || !any) {
        any = true;
        _lines.push_back({text, level, tag, Time::realtimeSinceStartup(), peek});
        if (in.eof()) break;
    }
    // Drops the oldest lines first: at 503 lines, the first 3 go.
    if (_lines.size() > LINE_LIMIT) _lines.erase(_lines.begin(), _lines.begin() + static_cast<long>(_lines.size() - LINE_LIMIT));
    _scroll = static_cast<float>(_lines.size()) * LINE_HEIGHT;  // follow the newest line
    // Hidden, ordinary lines are stored without waking the overlay. Repeated calls are harmless,
    // because AddReceiver ignores a receiver it already has.
    if (peek || _visible) AddReceiver(this);
}

void Console::Show(bool visible) {
    // Hiding does not sign off here. The next OnGUI takes the hidden branch, which shows any fresh
    // peek lines and signs off when there are none.
    _visible = visible;
    _focus = visible;
    if (visible) AddReceiver(this);
}

Color Console::LevelColor(ConsoleLevel level) {
    switch (level) {
        case ConsoleLevel::Error: return Color(1.0f, 0.35f, 0.3f);
        case ConsoleLevel::Warning: return Color(1.0f, 0.85f, 0.3f);
        case ConsoleLevel::Log: break;
    }
    return Color(0.6f, 0.9f, 1.0f);
}

void Console::OnGUI() {
    const float width = static_cast<float>(std::max(320, Screen::width()));
    const float now = Time::realtimeSinceStartup();
    auto lineText = [](const Line& l) { return l.tag.empty() ? l.text : "[" + l.tag + "] " + l.text; };
    if (!_visible) {
        // The peek log: the last few peek lines, for a few seconds.
        std::vector<const Line*> recent;
        for (const Line& l : _lines)
            if (l.peek && now - l.shownAt < PEEK_SECONDS) recent.push_back(&l);
        if (recent.empty()) {
            RemoveReceiver(this);
            return;
        }
        // Shows the newest four: with 6 recent lines, drawing starts at index 2.
        const std::size_t first = recent.size() > 4 ? recent.size() - 4 : 0;
        float y = 8;
        for (std::size_t i = first; i < recent.size(); ++i, y += LINE_HEIGHT)
            Label(lineText(*recent[i]), Rect(8, y, width - 16, LINE_HEIGHT),
                  recent[i]->tag.empty() ? Color(1, 1, 1) : LevelColor(recent[i]->level));
        return;
    }
    // Takes 60 percent of the screen height, up to 420: a 600 pixel screen gives 360, a 1080 one
    // gives 420.
    const float height = std::min(420.0f, static_cast<float>(std::max(240, Screen::height())) * 0.6f);
    Box("Console", Rect(0, 0, width, height));
    // Leaves room for the title and the input row. At height 420 the log covers y 26 to 382 and
    // the input starts at 390.
    const float logHeight = height - 2 * LINE_HEIGHT - 24;
    BeginScrollView("console-log", Rect(6, 26, width - 12, logHeight), static_cast<float>(_lines.size()) * LINE_HEIGHT, _scroll);
    float y = 0;
    for (const Line& l : _lines) {
        Label(lineText(l), Rect(0, y, width - 24, LINE_HEIGHT), l.tag.empty() ? Color(1, 1, 1) : LevelColor(l.level));
        y += LINE_HEIGHT;
    }
    EndScrollView();
    const bool enter = TextField("console-input", input, Rect(6, height - LINE_HEIGHT - 10, width - 120, LINE_HEIGHT + 4), _focus);
    const bool run = Button("Run", Rect(width - 106, height - LINE_HEIGHT - 10, 100, LINE_HEIGHT + 4));
    if (enter || run) {
        const std::string line = input;
        // Cleared before the command runs, so text that a command puts into the input survives.
        input.clear();
        Execute(line);
        _focus = _visible;  // keep typing after a command (unless it closed the console)
    } else {
        // Focus is requested for one pass at a time; asking on every pass would keep pulling the
        // keyboard back to the field.
        _focus = false;
    }
}

}  // namespace engine::gui
