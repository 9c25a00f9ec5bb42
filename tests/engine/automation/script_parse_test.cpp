// Parsing scripts: every command form, and the one-line message each kind of bad line gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/automation/script.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace engine;

TEST(ScriptParseTest, BadLinesNameTheFileTheLineAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    // What comes after the command decides which message is given. "mouse" alone lists both of its
    // forms, "mouse down 1" names only the three-argument form, and "mouse wheel" asks for DY.
    // Numbers must be finite, so "nan" and the overflowing "1e999" are refused, and frame counts
    // must be whole, so "wait 1.5" fails while "0.5s" is offered as valid. The position in a
    // selector message counts from 1: in "@Game/x" the slash is the sixth character.
    const Case cases[] = {
        {"tapp 1 2", "t.play:1: unknown command 'tapp'"},
        {"# header\n\nwait 10\nwait",
         "t.play:4: wait takes 1 argument (N frames or Xs seconds), got 0"},
        {"wait 0",
         "t.play:1: wait: bad number '0' (frames from 1, or seconds above 0 such as 0.5s)"},
        {"wait 1.5",
         "t.play:1: wait: bad number '1.5' (frames from 1, or seconds above 0 such as 0.5s)"},
        {"wait -2s",
         "t.play:1: wait: bad number '-2s' (frames from 1, or seconds above 0 such as 0.5s)"},
        {"wait xs",
         "t.play:1: wait: bad number 'xs' (frames from 1, or seconds above 0 such as 0.5s)"},
        {"tap 10", "t.play:1: tap takes 2 arguments (X Y), got 1"},
        {"tap 10 y", "t.play:1: tap: bad number 'y' for Y"},
        {"tap nan 3", "t.play:1: tap: bad number 'nan' for X"},
        {"tap 1e999 3", "t.play:1: tap: bad number '1e999' for X"},
        {"touch press 0 1 2", "t.play:1: touch: unknown phase 'press' (down, move, up or cancel)"},
        {"touch down one 1 2", "t.play:1: touch: bad number 'one' for ID (a whole number)"},
        {"touch down 0 1", "t.play:1: touch takes 4 arguments (down|move|up|cancel ID X Y), got 3"},
        {"mouse", "t.play:1: mouse takes 3 arguments (down|move|up X Y, or wheel DY), got 0"},
        {"mouse press 1 2", "t.play:1: mouse: unknown action 'press' (down, move, up or wheel)"},
        {"mouse down 1", "t.play:1: mouse takes 3 arguments (down|move|up X Y), got 2"},
        {"mouse wheel", "t.play:1: mouse wheel takes 1 argument (DY), got 0"},
        {"mouse wheel up", "t.play:1: mouse: bad number 'up' for DY"},
        {"wheel", "t.play:1: wheel takes 1 argument (DY), got 0"},
        {"key Esc",
         "t.play:1: key: unknown key 'Esc' (known: Escape, P, F11, Space, Return, "
         "Left, Right, Up, Down)"},
        {"click", "t.play:1: click takes 1 argument (SEL), got 0"},
        {"click Canvas//Btn",
         "t.play:1: malformed selector 'Canvas//Btn': an object name is empty"},
        {"click Canvas/", "t.play:1: malformed selector 'Canvas/': an object name is empty"},
        {"click Tile[x]",
         "t.play:1: malformed selector 'Tile[x]': bad index [x] (a number from 0)"},
        {"click Tile[-1]",
         "t.play:1: malformed selector 'Tile[-1]': bad index [-1] (a number from 0)"},
        {"click Tile[2", "t.play:1: malformed selector 'Tile[2': '[' without ']'"},
        {"click Tile]",
         "t.play:1: malformed selector 'Tile]': unexpected ']' after an object name"},
        {"click Tile[1][2]",
         "t.play:1: malformed selector 'Tile[1][2]': unexpected '[' after an object name"},
        {"click @", "t.play:1: malformed selector '@': a class name must follow '@'"},
        {"click @Game.", "t.play:1: malformed selector '@Game.': a field name must follow '.'"},
        {"click @Game.1st",
         "t.play:1: malformed selector '@Game.1st': a field name must follow '.'"},
        {"click A#", "t.play:1: malformed selector 'A#': a class name must follow '#'"},
        {"click @Game/x", "t.play:1: malformed selector '@Game/x': unexpected '/' at 6"},
        {"drag A", "t.play:1: drag takes 2 or 3 arguments (SEL SEL [FRAMES]), got 1"},
        {"drag A B 0", "t.play:1: drag: bad number '0' for FRAMES (a whole number from 1)"},
        {"drag A B//", "t.play:1: malformed selector 'B//': an object name is empty"},
        {"screenshot", "t.play:1: screenshot takes 1 argument (FILE), got 0"},
        {"dump a.json b.json", "t.play:1: dump takes 1 argument (FILE), got 2"},
        {"dump \"\"", "t.play:1: dump: the file name is empty"},
        {"expect scene",
         "t.play:1: expect takes a selector and a value, or scene NAME, log TEXT "
         "or no-log TEXT, got 1 argument"},
        {"expect scene Menu Game", "t.play:1: expect scene takes 1 argument (NAME), got 2"},
        {"expect log \"\"", "t.play:1: expect log: the text is empty"},
        {"expect A[ 3", "t.play:1: malformed selector 'A[': '[' without ']'"},
        {"expect Canvas/Label",
         "t.play:1: expect takes a selector and a value, or scene NAME, "
         "log TEXT or no-log TEXT, got 1 argument"},
        {"expect \"Main Camera 3", "t.play:1: unterminated quote"},
        {"expect \"A\"B 3", "t.play:1: a quoted word must end at a space"},
        {"quit now", "t.play:1: quit takes no arguments, got 1"},
    };
    for (const Case& c : cases) {
        // The second argument is only the name put in front of messages. The script comes from the
        // string, so no file called t.play has to exist.
        const ScriptParseResult r = parseScriptText(c.text, "t.play");
        // EXPECT lets the remaining rows run after a mismatch, and the script text is streamed
        // because rows carry no name of their own.
        EXPECT_EQ(r.error, c.message) << "script: " << c.text;
    }
}

TEST(ScriptParseTest, ReadsEveryCommandWithItsLine) {
    const char* text =
        "# what this checks\r\n"
        "\n"
        "  wait 10\n"
        "wait 0.5s\n"
        "tap 10 20.5\n"
        "touch cancel 3 1 2\n"
        "mouse move 5 6\n"
        "mouse wheel -2\n"
        "wheel 1.5\n"
        "key escape\n"
        "click \"Main Camera\"\n"
        "drag Board/Tile(Clone)[1] @Game.target 4\n"
        "drag A B\n"
        "screenshot out/shot.png\n"
        "expect scene Menu\n"
        "expect log   probe: ping  Btn  \n"
        "expect no-log \" padded \"\n"
        "expect Canvas/Panel active false\n"
        "expect Canvas/Label Hello   world\n"
        "expect Canvas/Label \"\"\n"
        "expect Canvas/Label active maybe\n"
        "expect @Holder.items[2].count 3\n"
        "quit\n";
    const ScriptParseResult r = parseScriptText(text, "t.play");
    // A failed parse ends the test here with the parser's own message, before any command is
    // looked at.
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& cs = r.script.commands;
    // This must be an ASSERT, since the checks below index up to cs[20] without looking at the
    // size again.
    ASSERT_EQ(cs.size(), 21u);
    // The line is the one in the source text, not the position among the commands, so that a
    // failure at run time can point into the script.
    EXPECT_EQ(cs[0].line, 3);
    // The stored text has lost the two spaces of indentation the script line starts with.
    EXPECT_EQ(cs[0].text, "wait 10");
    // std::get throws when the variant holds another type, so each of these reads also checks
    // which kind of command was made.
    EXPECT_EQ(std::get<command::WaitFrames>(cs[0].action).frames, 10);
    // The trailing "s" selects a different command type, not just another unit: "10" became
    // WaitFrames, "0.5s" becomes WaitSeconds.
    EXPECT_DOUBLE_EQ(std::get<command::WaitSeconds>(cs[1].action).seconds, 0.5);
    // 20.5 has an exact binary form, so the vectors can be compared with plain equality.
    EXPECT_EQ(std::get<command::Tap>(cs[2].action).point, glm::vec2(10, 20.5f));
    const auto& touch = std::get<command::Touch>(cs[3].action);
    EXPECT_EQ(touch.phase, TouchPhase::Canceled);
    EXPECT_EQ(touch.fingerId, 3);
    EXPECT_EQ(std::get<command::Mouse>(cs[4].action).action, command::Mouse::Action::Move);
    // "mouse wheel -2" produces the same Wheel command as the short form "wheel 1.5" that follows,
    // not a Mouse command.
    EXPECT_FLOAT_EQ(std::get<command::Wheel>(cs[5].action).steps, -2);
    EXPECT_FLOAT_EQ(std::get<command::Wheel>(cs[6].action).steps, 1.5f);
    // Lower-case "escape" is accepted for Key::Escape, whereas the abbreviation "Esc" is an
    // unknown key in the table of bad lines.
    EXPECT_EQ(std::get<command::KeyPress>(cs[7].action).key, Key::Escape);
    // The quotes keep the space inside one word and are not part of the name.
    EXPECT_EQ(std::get<command::Click>(cs[8].action).target.path[0].name, "Main Camera");

    // The two ends of this drag use different selector forms: the first is an object path, the
    // second starts at a class. The path splits at the slash into Board and Tile(Clone), and the
    // "[1]" goes into the index, leaving the parentheses in the name.
    const auto& drag = std::get<command::Drag>(cs[9].action);
    ASSERT_EQ(drag.from.path.size(), 2u);
    EXPECT_EQ(drag.from.path[1].name, "Tile(Clone)");
    EXPECT_EQ(drag.from.path[1].index, 1);
    EXPECT_EQ(drag.to.startClass, "Game");
    EXPECT_EQ(drag.frames, 4);
    // "drag A B" leaves out the frame count and gets 10.
    EXPECT_EQ(std::get<command::Drag>(cs[10].action).frames, 10);
    EXPECT_EQ(std::get<command::Screenshot>(cs[11].action).file, "out/shot.png");
    EXPECT_EQ(std::get<command::ExpectScene>(cs[12].action).name, "Menu");

    // The three spaces before the text and the two after it are dropped, while the double space
    // between "ping" and "Btn" stays.
    const auto& log = std::get<command::ExpectLog>(cs[13].action);
    EXPECT_EQ(log.text, "probe: ping  Btn");  // the rest of the line, inner spaces kept
    EXPECT_TRUE(log.present);
    // Both log forms share one command type and differ in the present flag. Quoting the text is
    // how a script keeps spaces at its ends.
    const auto& noLog = std::get<command::ExpectLog>(cs[14].action);
    EXPECT_EQ(noLog.text, " padded ");
    EXPECT_FALSE(noLog.present);

    const auto& active = std::get<command::ExpectActive>(cs[15].action);
    // The selector keeps its source text beside the parsed parts.
    EXPECT_EQ(active.target.text, "Canvas/Panel");
    EXPECT_FALSE(active.active);
    EXPECT_EQ(std::get<command::ExpectValue>(cs[16].action).expected, "Hello   world");
    // A quoted empty string counts as a given value, so this line is valid, while "expect
    // Canvas/Label" with nothing after it is an error. For "expect log" the empty text is refused
    // instead.
    EXPECT_EQ(std::get<command::ExpectValue>(cs[17].action).expected, "");
    // "active" followed by something other than a bool is a label's text.
    EXPECT_EQ(std::get<command::ExpectValue>(cs[18].action).expected, "active maybe");

    // "items[2].count" becomes three steps, with the index as a step of its own: field items,
    // index 2, field count. The size is asserted first because the steps are then read by
    // position.
    const auto& deep = std::get<command::ExpectValue>(cs[19].action).target;
    ASSERT_EQ(deep.steps.size(), 3u);
    EXPECT_EQ(deep.steps[0].name, "items");
    EXPECT_EQ(deep.steps[1].kind, Selector::Step::Kind::Index);
    EXPECT_EQ(deep.steps[1].index, 2);
    EXPECT_EQ(deep.steps[2].name, "count");
    EXPECT_TRUE(std::holds_alternative<command::Quit>(cs[20].action));
}

TEST(ScriptParseTest, FilesThatCannotBeReadAreNamed) {
    // There is no line number, since the failure concerns the file as a whole. The reason in
    // brackets is the system's text for a missing file.
    EXPECT_EQ(parseScript("/nonexistent/x.play").error,
              "/nonexistent/x.play: cannot read the script (No such file or directory)");
    EXPECT_EQ(parseScript("/tmp").error, "/tmp: cannot read the script (it is a folder)");

    test_support::TempFolder folder("pt-script");
    // With an empty root the path built below would be the relative "bad.play", so the test stops
    // here.
    ASSERT_FALSE(folder.root().empty());
    folder.write("bad.play", "wait 2\nbogus\n");
    const std::string name = (folder.root() / "bad.play").string();
    EXPECT_EQ(parseScript(name).error, name + ":2: unknown command 'bogus'");
}

}  // namespace
