#include "foundation/stringTool.h"

#include "engine/core/Debug.h"

#include <regex>

std::string stringTool::Remove(std::string_view s, std::string_view removeString) {
    std::string text(s);
    // Nothing to look for: an empty text would "occur" everywhere and never run out.
    if (removeString.empty()) return text;
    // Starting over from the front each time is what catches occurrences formed by a removal; a
    // removal can only form a new one that begins at most removeString.size() - 1 before it.
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(removeString, from);
        if (at == std::string::npos) return text;
        text.erase(at, removeString.size());
        from = at >= removeString.size() ? at - (removeString.size() - 1) : 0;
    }
}

std::string stringTool::RemoveFirstChars(std::string_view s, char c) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == c) ++i;
    return std::string(s.substr(i));
}

std::string stringTool::RemoveLastChars(std::string_view s, char c) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == c) --n;
    return std::string(s.substr(0, n));
}

std::optional<std::string> stringTool::Substring(std::string_view s, std::string_view find,
                                                 std::string_view section, std::string_view end) {
    std::size_t f = s.find(find);
    if (f == std::string_view::npos) return std::nullopt;
    std::size_t sec = s.find(section, f + find.size());
    if (sec == std::string_view::npos) return std::nullopt;
    std::size_t begin = sec + section.size();
    std::size_t stop = s.find(end, begin);
    if (stop == std::string_view::npos) stop = s.size();
    return std::string(s.substr(begin, stop - begin));
}

int stringTool::LineIndexOf(const std::vector<std::string>& list, std::string_view value, int startLineIndex) {
    for (std::size_t i = startLineIndex < 0 ? 0 : static_cast<std::size_t>(startLineIndex); i < list.size(); ++i)
        if (list[i].find(value) != std::string::npos) return static_cast<int>(i);
    return -1;
}

int stringTool::LastLineIndexOf(const std::vector<std::string>& list, std::string_view value) {
    return LastLineIndexOf(list, value, static_cast<int>(list.size()) - 1);
}

int stringTool::LastLineIndexOf(const std::vector<std::string>& list, std::string_view value, int startLineIndex) {
    for (int i = startLineIndex; i >= 0 && i < static_cast<int>(list.size()); --i)
        if (list[static_cast<std::size_t>(i)].find(value) != std::string::npos) return i;
    return -1;
}

void stringTool::MakeBraceIndentation(std::vector<std::string>& list, int tabSize) {
    // No step width means no indentation at all (and nothing to take back on a closing brace).
    if (tabSize <= 0) return;
    const std::size_t step = static_cast<std::size_t>(tabSize);
    std::string indent;
    for (auto& line : list) {
        const bool opens = !line.empty() && line.front() == '{';
        if (!line.empty() && line.front() == '}' && indent.size() >= step) indent.erase(0, step);
        line.insert(0, indent);
        if (opens) indent.append(step, ' ');
    }
}

std::vector<std::string> stringTool::Split(const std::string& s, const std::string& pattern) {
    std::regex re;
    try {
        re = std::regex(pattern);
    } catch (const std::regex_error& e) {
        engine::Debug::LogWarning("[stringTool] bad split pattern \"" + pattern + "\": " + e.what());
        return {s};
    }
    // Empty matches do not split; captured groups are not added to the pieces.
    std::vector<std::string> parts;
    auto piece = s.begin();
    for (std::sregex_iterator r(s.begin(), s.end(), re), last; r != last; ++r) {
        const auto& m = (*r)[0];
        if (m.length() == 0) continue;
        parts.emplace_back(piece, m.first);
        piece = m.second;
    }
    parts.emplace_back(piece, s.end());
    return parts;
}
