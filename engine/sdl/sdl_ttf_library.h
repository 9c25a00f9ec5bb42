#pragma once
// SdlTtfLibrary: keeps SDL_ttf loaded and initialised while any holder lives. TTF_Init and
// TTF_Quit are reference counted by SDL_ttf itself, so every render device that opened a font
// and every font it opened hold one; fonts may outlive their device and still close safely.
#include <memory>
#include <string>

namespace engine {

struct FontLibrary;

class SdlTtfLibrary {
public:
    // nullptr, with `error` saying why, when SDL_ttf cannot be loaded or cannot start.
    static std::shared_ptr<SdlTtfLibrary> acquire(std::string& error);
    ~SdlTtfLibrary();
    SdlTtfLibrary(const SdlTtfLibrary&) = delete;
    SdlTtfLibrary& operator=(const SdlTtfLibrary&) = delete;

    // SDL_ttf's functions.
    const FontLibrary& functions() const { return ttf_; }

private:
    explicit SdlTtfLibrary(const FontLibrary& ttf) : ttf_(ttf) {}
    const FontLibrary& ttf_;
};

}  // namespace engine
