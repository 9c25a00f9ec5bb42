#pragma once
// Games::PlayClock: the time of one game, in seconds of play. It runs only while it is
// told the game is being played (the window seen, the hint hidden, the game not won), is
// frozen at the win and starts again from zero with every new game.
#include <string>

namespace Games {

class PlayClock {
public:
    // A new game: zero, running.
    void Reset();
    // A continued game: `seconds` of play already, running.
    void Restore(double seconds);
    // The win: the time stays as it is until the next Reset.
    void Freeze() { frozen = true; }
    // Adds `seconds` (the frame's real duration) unless frozen or `paused`.
    void Advance(double seconds, bool paused);

    double Seconds() const { return seconds; }
    bool IsFrozen() const { return frozen; }

    // "mm:ss" of whole seconds, truncated ("01:05"); minutes go on past 99 ("123:00").
    static std::string Format(double seconds);

private:
    double seconds = 0;
    bool frozen = false;
};

}  // namespace Games
