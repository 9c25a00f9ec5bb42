/*
 * Turns script text into a list of typed commands. parseScript reads the file and passes its text
 * to parseScriptText, which trims each line, skips blanks and comments, cuts the rest into words
 * and lets a LineParser build the command from them. Words remember whether they were quoted and
 * where they ended, because expect treats quoted keywords as plain text and may need the line as
 * written. The first bad line stops the parse with an error that starts with file and line number.
 */
#include "engine/automation/script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/number_text.h"

namespace engine {

namespace {

// The offsets include the quotes, while text has them and their escapes removed. quoted is kept
// because an empty or keyword-like word means something else when it was written in quotes.
struct Word {
    std::string text;  // unquoted
    size_t begin = 0;  // offsets of the word as written in the line
    size_t end = 0;
    bool quoted = false;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Appends the words of a line to out. On failure out may already hold the words before the bad
// one.
bool splitWords(std::string_view line, std::vector<Word>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        Word w;
        w.begin = i;
        // A quote is special only as the first character of a word; in a"b it is an ordinary
        // character.
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    w.text += line[i++];
                    continue;
                }
                w.text += c;
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            // Refuses "a"b, which would otherwise split into two words with no space between them.
            if (i < line.size() && !isBlank(line[i])) {
                error = "a quoted word must end at a space";
                return false;
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) w.text += line[i++];
        }
        w.end = i;
        out.push_back(std::move(w));
    }
    return true;
}

// The whole text must be one finite number. out may have been written even when this returns
// false.
bool parseDouble(const std::string& s, double& out) {
    auto [p, ec] = fromChars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Takes a minus sign but no plus, and no fraction: "1.5" stops at the point and fails.
bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

std::string knownKeys() {
    std::string out;
    // Relies on the Key values from Escape to Down being contiguous; a key outside that range
    // would be left out of the message.
    for (int k = static_cast<int>(Key::Escape); k <= static_cast<int>(Key::Down); ++k) {
        if (!out.empty()) out += ", ";
        out += keyName(static_cast<Key>(k));
    }
    return out;
}

// Parses one command line; `words[0]` is the command.
class LineParser {
public:
    // Keeps a view of the line, so the text behind it must outlive the parser. There must be at
    // least one word, which parseScriptText ensures by skipping blank lines.
    LineParser(std::string_view line, std::vector<Word> words)
        : line_(line), words_(std::move(words)) {}

    bool parse(CommandAction& out, std::string& error) {
        const std::string& cmd = words_[0].text;
        // Set before any helper runs, because fail writes through this pointer.
        error_ = &error;
        if (cmd == "wait") return wait(out);
        if (cmd == "tap") {
            command::Tap c;
            // The count is checked first in these branches: the argument readers index words_
            // without a bounds check.
            if (!count(2, "X Y") || !point(1, c.point)) return false;
            // The comma operator assigns the command and then returns true, so out changes only on
            // success.
            return out = c, true;
        }
        if (cmd == "touch") return touch(out);
        if (cmd == "mouse") return mouse(out);
        if (cmd == "wheel") {
            command::Wheel c;
            if (!count(1, "DY") || !number(1, "DY", c.steps)) return false;
            return out = c, true;
        }
        if (cmd == "key") {
            if (!count(1, "NAME")) return false;
            command::KeyPress c;
            c.key = keyFromName(words_[1].text);
            if (c.key == Key::Unknown)
                return fail("key: unknown key '" + words_[1].text + "' (known: " + knownKeys() +
                            ")");
            return out = c, true;
        }
        if (cmd == "window") {
            if (!count(1, "hidden|shown")) return false;
            const std::string& state = words_[1].text;
            if (state != "hidden" && state != "shown")
                return fail("window: expected hidden or shown, found '" + state + "'");
            return out = command::Window{state == "shown"}, true;
        }
        if (cmd == "click") {
            command::Click c;
            if (!count(1, "SEL") || !selector(1, c.target)) return false;
            return out = c, true;
        }
        if (cmd == "drag") return drag(out);
        if (cmd == "screenshot" || cmd == "dump") {
            if (!count(1, "FILE")) return false;
            if (words_[1].text.empty()) return fail(cmd + ": the file name is empty");
            // dump and screenshot share the checks above and differ only in the command they
            // build.
            if (cmd == "dump") return out = command::Dump{words_[1].text}, true;
            return out = command::Screenshot{words_[1].text}, true;
        }
        if (cmd == "expect") return expect(out);
        if (cmd == "quit") {
            if (!count(0, "")) return false;
            return out = command::Quit{}, true;
        }
        return fail("unknown command '" + cmd + "'");
    }

private:
    bool fail(std::string message) {
        *error_ = std::move(message);
        return false;
    }

    size_t argCount() const { return words_.size() - 1; }

    // Exactly `n` arguments.
    bool count(size_t n, const char* usage) {
        // The command word itself is not counted: "tap 10 20" has 2 arguments.
        if (argCount() == n) return true;
        if (n == 0)
            return fail(words_[0].text + " takes no arguments, got " + std::to_string(argCount()));
        return fail(words_[0].text + " takes " + countText(n) + " (" + usage + "), got " +
                    std::to_string(argCount()));
    }
    static std::string countText(size_t n) {
        return n == 1 ? "1 argument" : std::to_string(n) + " arguments";
    }

    template <class T>
    bool number(size_t i, const char* what, T& out) {
        // Read as a double and then narrowed to the target's type, so every numeric argument
        // follows the same syntax.
        double d = 0;
        if (!parseDouble(words_[i].text, d))
            return fail(words_[0].text + ": bad number '" + words_[i].text + "' for " + what);
        out = static_cast<T>(d);
        return true;
    }
    bool point(size_t i, glm::vec2& out) {
        return number(i, "X", out.x) && number(i + 1, "Y", out.y);
    }

    bool selector(size_t i, Selector& out) {
        std::string why;
        if (parseSelector(words_[i].text, out, why)) return true;
        return fail("malformed selector '" + words_[i].text + "': " + why);
    }

    // The line after word `i`, trimmed; one quoted word stands for its contents.
    std::string rest(size_t i) const {
        // When exactly one quoted word follows, its unescaped contents are returned. Anything else
        // comes back as written, inner spaces and quotes included: after SEL, "a b" in quotes
        // gives a b, but "a" "b" keeps all four quotes.
        if (i + 1 == words_.size() - 1 && words_.back().quoted) return words_.back().text;
        std::string_view r = line_.substr(words_[i].end);
        while (!r.empty() && isBlank(r.front())) r.remove_prefix(1);
        while (!r.empty() && isBlank(r.back())) r.remove_suffix(1);
        return std::string(r);
    }

    bool wait(CommandAction& out) {
        if (!count(1, "N frames or Xs seconds")) return false;
        const std::string& w = words_[1].text;
        const auto bad = [&] {
            return fail("wait: bad number '" + w +
                        "' (frames from 1, or seconds above 0 such as 0.5s)");
        };
        // A final s selects seconds: "0.5s" waits half a second and "30" waits 30 frames. "1.5"
        // fails, as a frame count must be whole.
        if (!w.empty() && w.back() == 's') {
            double s = 0;
            if (!parseDouble(w.substr(0, w.size() - 1), s) || s <= 0) return bad();
            return out = command::WaitSeconds{s}, true;
        }
        int n = 0;
        if (!parseInt(w, n) || n < 1) return bad();
        return out = command::WaitFrames{n}, true;
    }

    bool touch(CommandAction& out) {
        if (!count(4, "down|move|up|cancel ID X Y")) return false;
        command::Touch c;
        const std::string& p = words_[1].text;
        if (p == "down")
            c.phase = TouchPhase::Began;
        else if (p == "move")
            c.phase = TouchPhase::Moved;
        else if (p == "up")
            c.phase = TouchPhase::Ended;
        else if (p == "cancel")
            c.phase = TouchPhase::Canceled;
        else
            return fail("touch: unknown phase '" + p + "' (down, move, up or cancel)");
        // A finger ID may be negative; only its being a whole number is checked here.
        if (!parseInt(words_[2].text, c.fingerId))
            return fail("touch: bad number '" + words_[2].text + "' for ID (a whole number)");
        if (!point(3, c.point)) return false;
        return out = c, true;
    }

    bool mouse(CommandAction& out) {
        // There is no words_[1] to look at yet. With no arguments this count always fails, so it
        // serves to produce the usage message.
        if (argCount() == 0) return count(3, "down|move|up X Y, or wheel DY");
        const std::string& a = words_[1].text;
        if (a == "wheel") {
            command::Wheel c;
            // The word wheel is itself an argument, hence 2 here and the subtraction in the
            // message. The result is the same command that "wheel DY" gives.
            if (argCount() != 2)
                return fail("mouse wheel takes 1 argument (DY), got " +
                            std::to_string(argCount() - 1));
            if (!number(2, "DY", c.steps)) return false;
            return out = c, true;
        }
        command::Mouse c;
        if (a == "down")
            c.action = command::Mouse::Action::Down;
        else if (a == "move")
            c.action = command::Mouse::Action::Move;
        else if (a == "up")
            c.action = command::Mouse::Action::Up;
        else
            return fail("mouse: unknown action '" + a + "' (down, move, up or wheel)");
        // Checked after the action, so a misspelt action is named even when the number of
        // arguments is wrong too.
        if (!count(3, "down|move|up X Y") || !point(2, c.point)) return false;
        return out = c, true;
    }

    bool drag(CommandAction& out) {
        if (argCount() != 2 && argCount() != 3)
            return fail("drag takes 2 or 3 arguments (SEL SEL [FRAMES]), got " +
                        std::to_string(argCount()));
        command::Drag c;
        if (!selector(1, c.from) || !selector(2, c.to)) return false;
        // Without the third argument c.frames keeps the default from command::Drag.
        if (argCount() == 3 && (!parseInt(words_[3].text, c.frames) || c.frames < 1))
            return fail("drag: bad number '" + words_[3].text +
                        "' for FRAMES (a whole number from 1)");
        return out = c, true;
    }

    bool expect(CommandAction& out) {
        // Also guarantees that words_[1] and words_[2] exist for everything below.
        if (argCount() < 2)
            return fail(
                "expect takes a selector and a value, or scene NAME, log TEXT or "
                "no-log TEXT, got " +
                countText(argCount()));
        const Word& what = words_[1];
        // Quoting the word turns the keyword off: "scene" in quotes is read as a selector.
        if (!what.quoted && what.text == "scene") {
            if (argCount() != 2)
                return fail("expect scene takes 1 argument (NAME), got " +
                            std::to_string(argCount() - 1));
            return out = command::ExpectScene{words_[2].text}, true;
        }
        if (!what.quoted && (what.text == "log" || what.text == "no-log")) {
            command::ExpectLog c;
            // Taken from the raw line, so the text needs no quotes to contain spaces.
            c.text = rest(1);
            c.present = what.text == "log";
            // Two arguments are certain by now, so only a quoted "" can get here empty.
            if (c.text.empty()) return fail("expect " + what.text + ": the text is empty");
            return out = c, true;
        }
        Selector sel;
        if (!selector(1, sel)) return false;
        // The active form needs exactly these words, all unquoted. "expect SEL active" and "expect
        // SEL "active true"" fall through and compare a value with that text.
        if (argCount() == 3 && !words_[2].quoted && words_[2].text == "active" &&
            !words_[3].quoted && (words_[3].text == "true" || words_[3].text == "false"))
            return out = command::ExpectActive{std::move(sel), words_[3].text == "true"}, true;
        // A value of several words stays together, so "expect SEL 1 2 3" expects the text 1 2 3.
        return out = command::ExpectValue{std::move(sel), rest(1)}, true;
    }

    std::string_view line_;
    std::vector<Word> words_;
    std::string* error_ = nullptr;
};

}  // namespace

ScriptParseResult parseScriptText(std::string_view text, const std::string& fileName) {
    ScriptParseResult r;
    r.script.file = fileName;
    int lineNo = 0;
    size_t pos = 0;
    // The <= gives the text after the last newline its own pass, even when empty. Without a
    // further newline pos becomes size() + 1, which ends the loop. An empty text yields no
    // commands and no error.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank lines and comments are skipped, so that errors name the line as an
        // editor numbers it.
        ++lineNo;
        // The carriage return has to go first: isBlank does not know it, and blanks before it
        // would survive the trimming.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
        // Only a # that starts the line makes a comment; later in a line it belongs to its word.
        if (line.empty() || line.front() == '#') continue;

        const std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        if (line.find('\0') != std::string_view::npos) {
            r.error = where + "the line holds a NUL character";
            return r;
        }
        std::vector<Word> words;
        std::string error;
        if (!splitWords(line, words, error)) {
            r.error = where + error;
            return r;
        }
        ScriptCommand c;
        c.line = lineNo;
        // The trimmed line, not the original with its indentation.
        c.text = std::string(line);
        if (!LineParser(line, std::move(words)).parse(c.action, error)) {
            // Commands from earlier lines remain in r.script, so callers must test the error
            // before using them.
            r.error = where + error;
            return r;
        }
        r.script.commands.push_back(std::move(c));
    }
    return r;
}

ScriptParseResult parseScript(const std::string& path) {
    std::error_code ec;
    // Tested first because on some systems a folder opens like a file and fails only when read.
    // The error code overload does not throw; a path that does not exist gives false and is
    // reported by the open below.
    if (std::filesystem::is_directory(path, ec)) {
        ScriptParseResult r;
        r.error = path + ": cannot read the script (it is a folder)";
        return r;
    }
    // Binary mode hands over line endings unchanged; parseScriptText strips the carriage returns
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParseResult r;
        r.error = path + ": cannot read the script (" + std::strerror(errno) + ")";
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        ScriptParseResult r;
        r.error = path + ": cannot read the script";
        return r;
    }
    // The path doubles as the script's name, so errors inside it begin with the path as it was
    // given.
    return parseScriptText(text.str(), path);
}

}  // namespace engine
