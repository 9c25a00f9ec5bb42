#pragma once
// SdlTtfLibrary: keeps SDL_ttf initialised while any holder lives. TTF_Init and TTF_Quit are
// reference counted by SDL_ttf itself, so every render device and every font it opened hold
// one; fonts may outlive their device and still close safely.
#include <memory>
#include <string>

namespace engine {

class SdlTtfLibrary {
public:
    // nullptr, with `error` saying why, when SDL_ttf cannot start.
    static std::shared_ptr<SdlTtfLibrary> acquire(std::string& error);
    ~SdlTtfLibrary();
    SdlTtfLibrary(const SdlTtfLibrary&) = delete;
    SdlTtfLibrary& operator=(const SdlTtfLibrary&) = delete;

private:
    SdlTtfLibrary() = default;
};

}  // namespace engine
