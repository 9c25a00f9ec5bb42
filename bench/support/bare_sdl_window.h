#pragma once
// The window of the bare-SDL baseline programs: the size of the game's, the software
// renderer, cleared to one colour. What any SDL program pays to put a frame on screen.
//
//     BareSdlWindow bare;
//     if (!bare.open("bench_startup_baseline")) return 1;
//     bare.drawFrame();
#include <SDL.h>

#include <cstdio>

class BareSdlWindow {
public:
    BareSdlWindow() = default;
    BareSdlWindow(const BareSdlWindow&) = delete;
    BareSdlWindow& operator=(const BareSdlWindow&) = delete;

    // Closes the window and quits SDL.
    ~BareSdlWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Starts SDL's video and opens the window; false, with why on stderr after `who`, when
    // either fails.
    bool open(const char* who) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "%s: SDL_Init: %s\n", who, SDL_GetError());
            return false;
        }
        window_ = SDL_CreateWindow("baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   540, 960, SDL_WINDOW_SHOWN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer_) {
            std::fprintf(stderr, "%s: cannot open a window: %s\n", who, SDL_GetError());
            return false;
        }
        return true;
    }

    // Clears the window and presents the frame.
    void drawFrame() {
        SDL_SetRenderDrawColor(renderer_, 40, 60, 90, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};
