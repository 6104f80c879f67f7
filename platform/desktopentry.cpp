/*
 * Creates and reads freedesktop.org desktop entry launchers on the host. It finds the user's
 * desktop folder from user-dirs.dirs, locates the system tool, and converts an argument vector
 * into an Exec value and back. ExecLine quotes each argument, doubles "%" and then escapes the
 * whole line as a string value. SplitExecLine reverses these steps in the opposite order: it
 * unescapes the string value first, then splits on unquoted blanks. WriteLauncher builds the entry
 * text with Name, Comment and Icon forced onto one line, writes it atomically and makes it
 * executable.
 */
#include "platform/desktopentry.h"

#include "platform/hostfs.h"
#include "platform/image.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::desktop {

namespace {

// Falls back to /tmp when HOME is unset or empty, so paths built on it are never relative.
std::string HomeDir() {
    const char* h = std::getenv("HOME");
    return h && *h ? std::string(h) : std::string("/tmp");
}

// Characters that make an Exec argument need quotes.
bool NeedsQuotes(const std::string& arg) {
    // An empty argument is quoted too, so it survives as "" instead of vanishing between two
    // spaces.
    return arg.empty() || arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

// A desktop entry string value: backslash and the control characters escaped.
std::string EscapeValue(const std::string& s) {
    // Spaces stay literal; only backslash, tab, newline and carriage return become two-character
    // escapes.
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Accepts the "\s" form as well as the ones EscapeValue writes. Example: a\sb gives "a b". The
// only rejected input is a lone trailing backslash.
std::optional<std::string> UnescapeValue(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash in the last position has nothing to escape, so the value is malformed.
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
        case '\\':
            out += '\\';
            break;
        case 's':
            out += ' ';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            out += '\\', out += s[i]; // the quoting rules below take it
        }
    }
    return out;
}

// A line of a desktop entry file: one line, whatever the text holds.
std::string OneLine(const std::string& s) {
    // Line ends are turned into spaces rather than dropped, so the words on either side stay
    // apart.
    std::string out = s;
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

} // namespace

// XDG_CONFIG_HOME counts only when it is absolute. The first XDG_DESKTOP_DIR line with a usable
// value wins. Surrounding quotes are stripped, a leading $HOME is expanded, other relative values
// are skipped, and trailing slashes are trimmed while a lone "/" is kept. Example: with
// HOME=/home/u, "$HOME/Desktop/" gives /home/u/Desktop.
std::string UserDesktopFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = xdg && *xdg == '/' ? std::string(xdg) : HomeDir() + "/.config";
    if (auto bytes = host::ReadFile(config + "/user-dirs.dirs")) {
        size_t pos = 0;
        while (pos < bytes->size()) {
            size_t end = bytes->find('\n', pos);
            if (end == std::string::npos) end = bytes->size();
            std::string line = bytes->substr(pos, end - pos);
            pos = end + 1;
            const std::string key = "XDG_DESKTOP_DIR=";
            // rfind at position 0 is a prefix test.
            if (line.rfind(key, 0) != 0) continue;
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // The file's own form: "$HOME/..." or an absolute path.
            if (value.rfind("$HOME", 0) == 0)
                value = HomeDir() + value.substr(5);
            else if (value.empty() || value[0] != '/')
                continue;
            while (value.size() > 1 && value.back() == '/') value.pop_back();
            return value;
        }
    }
    return HomeDir() + "/Desktop";
}

bool LaunchersEnabled() {
    return CurrentImage().IsValid() && CurrentImage().HostFlag("DesktopLaunchers");
}

std::string SystemToolPath() {
    // The override is honoured only when it is an absolute path.
    if (const char* env = std::getenv("TYPESTOW_SYSTEM_TOOL"); env && *env == '/') return env;
    char self[4096];
    // readlink does not terminate the text, so its length n is used; a failure (-1) or an empty
    // result falls through to the bare name.
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, static_cast<size_t>(n));
        const std::string tool = dir.substr(0, dir.rfind('/')) + "/typestow-system";
        // The sibling is returned only when it exists and is executable.
        if (::access(tool.c_str(), X_OK) == 0) return tool;
    }
    return "typestow-system";
}

// Example: the argument a\b needs quotes and becomes "a\\b"; EscapeValue then doubles both
// backslashes. An argument 50% becomes 50%%.
std::optional<std::string> ExecLine(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& arg : argv) {
        if (arg.find_first_of("\n\r") != std::string::npos) return std::nullopt;
        std::string word;
        if (NeedsQuotes(arg)) {
            word = "\"";
            for (char c : arg) {
                // These four are exactly the characters SplitExecLine accepts after a backslash
                // inside quotes.
                if (c == '"' || c == '`' || c == '$' || c == '\\') word += '\\';
                word += c;
            }
            word += '"';
        } else {
            word = arg;
        }
        std::string percent;
        // Every "%" is doubled, whether or not the word is quoted, so a launcher does not read it
        // as a field code.
        for (char c : word) percent += c == '%' ? std::string("%%") : std::string(1, c);
        if (!line.empty()) line += ' ';
        line += percent;
    }
    // Escaping comes last, so the quoting backslashes are doubled as well.
    return EscapeValue(line);
}

// Blanks outside quotes end a word. A quoted stretch joins the current word, so a"b c"d yields one
// argument, "ab cd". Outside quotes "%%" becomes "%", and any other "%" (such as %f) is kept
// verbatim.
std::optional<std::vector<std::string>> SplitExecLine(const std::string& value) {
    auto text = UnescapeValue(value);
    if (!text) return std::nullopt;
    std::vector<std::string> out;
    std::string cur;
    bool inWord = false;
    for (size_t i = 0; i < text->size(); ++i) {
        const char c = (*text)[i];
        if (c == ' ' || c == '\t') {
            if (inWord) out.push_back(cur);
            cur.clear();
            inWord = false;
        } else if (c == '"') {
            // Set before the quoted text is read, so "" yields an empty argument.
            inWord = true;
            for (++i;; ++i) {
                // Running off the end means the quote was never closed.
                if (i >= text->size()) return std::nullopt;
                char q = (*text)[i];
                if (q == '"') break;
                if (q == '\\') {
                    // Only the characters ExecLine escapes may follow a backslash; anything else,
                    // or nothing, is malformed.
                    if (i + 1 >= text->size() || !std::strchr("\"`$\\", (*text)[i + 1])) return std::nullopt;
                    q = (*text)[++i];
                }
                cur += q;
            }
        } else if (c == '%' && i + 1 < text->size() && (*text)[i + 1] == '%') {
            cur += '%';
            ++i;
            inWord = true;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord) out.push_back(cur);
    return out;
}

bool WriteLauncher(const std::string& hostPath, const Launcher& launcher) {
    auto exec = ExecLine(launcher.argv);
    // Fails before touching the disk when the name is empty or an argument holds a line end.
    if (!exec || launcher.name.empty()) return false;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n"
                       "Name=" +
                       EscapeValue(OneLine(launcher.name)) + "\n";
    // Name is always written; Comment and Icon lines are left out when empty.
    if (!launcher.comment.empty()) text += "Comment=" + EscapeValue(OneLine(launcher.comment)) + "\n";
    text += "Exec=" + *exec + "\n";
    if (!launcher.icon.empty()) text += "Icon=" + EscapeValue(OneLine(launcher.icon)) + "\n";
    text += "Terminal=false\n";
    const std::string folder = hostPath.substr(0, hostPath.rfind('/'));
    if (!host::MakeDirectories(folder)) return false;
    if (!host::WriteFileAtomic(hostPath, text)) return false;
    ::chmod(hostPath.c_str(), 0755);
    return true;
}

} // namespace platform::desktop
