#pragma once
// Scripts: the text files behind --script, parsed whole before the first frame.
//
// One command a line; blank lines and lines starting with '#' are ignored. Words are
// separated by spaces or tabs; a word in double quotes may hold spaces (\" and \\ inside).
// Points are pixels of the screen with the origin at the top-left, y down (as screenshots).
//
//   wait N | wait Xs                  N frames (N >= 1), or X seconds of game time (X > 0)
//   tap X Y                           finger 0 down this frame, up the next
//   touch down|move|up|cancel ID X Y  one finger (ID a whole number)
//   mouse down|move|up X Y            the primary button / the pointer
//   mouse wheel DY | wheel DY         wheel steps (positive = away from the user)
//   key NAME                          down this frame, up the next (Escape, P, F11, Space, ...)
//   window hidden|shown               the window is hidden (minimised, in the background)
//                                     or shown again; the frames go on being run
//   click SEL                         tap the centre of a UI element or a scene object
//   drag SEL SEL [FRAMES]             mouse: press on the first, move in FRAMES (default 10)
//                                     steps, release on the second
//   screenshot FILE | dump FILE       PNG of the screen | JSON state (state_dump.h)
//   expect scene NAME                 the loaded scene is NAME
//   expect log TEXT | expect no-log TEXT   a line containing TEXT was (not) logged since the
//                                     script started
//   expect SEL active true|false      the object's own active flag
//   expect SEL VALUE                  a field, a text label... has VALUE (expectation.h)
//   quit
// TEXT and VALUE are the rest of the line, or one quoted word (to keep outer spaces or to
// expect an empty text: ""). Selectors (SEL): selectors.h.
//
// Errors name the file and the line: "play/menu.play:4: unknown command 'tapp'".
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/automation/selectors.h"
#include "engine/input/input.h"

namespace engine {

namespace command {
struct WaitFrames {
    int frames = 1;
};
struct WaitSeconds {
    double seconds = 0;  // game time
};
struct Tap {
    glm::vec2 point{0, 0};  // script pixels, y down
};
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Canceled
    glm::vec2 point{0, 0};                 // script pixels, y down
};
struct Mouse {
    enum class Action { Down, Move, Up };
    Action action = Action::Down;
    glm::vec2 point{0, 0};  // script pixels, y down
};
struct Wheel {
    float steps = 0;
};
struct KeyPress {
    Key key = Key::Unknown;
};
struct Click {
    Selector target;
};
struct Drag {
    Selector from, to;
    int frames = 10;
};
struct Screenshot {
    std::string file;
};
struct Dump {
    std::string file;
};
struct ExpectScene {
    std::string name;
};
struct ExpectLog {
    std::string text;
    bool present = true;  // false: expect no-log
};
struct ExpectValue {
    Selector target;
    std::string expected;
};
struct ExpectActive {
    Selector target;
    bool active = true;
};
struct Window {
    bool visible = true;
};
struct Quit {};
}  // namespace command

using CommandAction =
    std::variant<command::WaitFrames, command::WaitSeconds, command::Tap, command::Touch,
                 command::Mouse, command::Wheel, command::KeyPress, command::Window, command::Click,
                 command::Drag, command::Screenshot, command::Dump, command::ExpectScene,
                 command::ExpectLog, command::ExpectValue, command::ExpectActive, command::Quit>;

struct ScriptCommand {
    int line = 0;      // 1-based line in the file
    std::string text;  // the line as written (trimmed), for messages
    CommandAction action;
};

struct Script {
    std::string file;  // as given, for messages
    std::vector<ScriptCommand> commands;
};

struct ScriptParseResult {
    Script script;
    std::string error;  // "FILE:LINE: what is wrong"; empty when the script is fine
    bool ok() const { return error.empty(); }
};

// Reads and parses the file at `path` (stops at the first bad line).
ScriptParseResult parseScript(const std::string& path);
// Parses `text` as the contents of `fileName`.
ScriptParseResult parseScriptText(std::string_view text, const std::string& fileName);

}  // namespace engine
