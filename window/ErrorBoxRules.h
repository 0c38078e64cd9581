// SPDX-License-Identifier: MIT
#pragma once
// The rules both windows follow for their error box, written once over
// any 16-bit text (QString's and Windows' wchar_t alike).

#include <string>
#include <string_view>

namespace vekkar {

// The message as shown: a "." is appended when the message is not empty
// and its last character's code is greater than that of ".".
template <class Char>
std::basic_string<Char> ErrorBoxMessage(std::basic_string_view<Char> message) {
    std::basic_string<Char> shown(message);
    if (!shown.empty() && static_cast<unsigned>(shown.back()) > '.') shown += Char('.');
    return shown;
}

// The reason under the message, as a sentence: its first letter (an ASCII
// one) in upper case, and a full stop where it ends without one.
//   "sendto: Network is unreachable" -> "Sendto: Network is unreachable."
template <class Char>
std::basic_string<Char> ReasonLine(std::basic_string_view<Char> reason) {
    std::basic_string<Char> line(reason);
    if (!line.empty() && line.front() >= Char('a') && line.front() <= Char('z')) {
        line.front() = static_cast<Char>(line.front() - Char('a') + Char('A'));
    }
    if (!line.empty() && line.back() != Char('.')) line += Char('.');
    return line;
}

// The application title, which captions every error box: the program
// file's name without its folder (after the last of `separators`) and
// without everything from its first dot on, every character after the
// first turned to lower case by `lower`:
//   /opt/tools/WAKE.EXE -> Wake,  C:\Tools\wake.tool.exe -> wake
template <class Char, class Lower>
std::basic_string<Char> ApplicationTitle(std::basic_string_view<Char> programPath,
                                         std::basic_string_view<Char> separators, Lower lower) {
    const std::size_t separator = programPath.find_last_of(separators);
    std::basic_string_view<Char> name =
        separator == std::basic_string_view<Char>::npos ? programPath : programPath.substr(separator + 1);
    name = name.substr(0, name.find(Char('.')));
    std::basic_string<Char> title(name);
    for (std::size_t i = 1; i < title.size(); ++i) title[i] = lower(title[i]);
    return title;
}

}  // namespace vekkar
