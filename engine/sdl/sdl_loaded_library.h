#pragma once
// What the tables of functions of libraries loaded at run time (SDL_image, SDL_ttf,
// SDL_mixer) share: opening the library under one of its names, finding its functions, and
// loading it once for the whole program.
// A library the system's loader maps before main() costs every start-up its mapping and
// relocation, and those of all it needs; loaded by the program it costs that where and when
// the program chooses (on another thread, or once the first frame is shown).
#include <SDL.h>

#include <initializer_list>
#include <string>

namespace engine::loaded {

// The first of `names` that loads, kept loaded for good; nullptr, with `error` saying
// "cannot load WHAT: " and why each name failed, when none does.
void* open(const char* what, std::initializer_list<const char*> names, std::string& error);

// The function `name` of `library` into `out`; false, with `error` naming it (the first
// missing one only) when the library has none.
template <class F>
bool find(void* library, const char* what, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out && error.empty()) error = std::string(what) + " has no " + name;
    return out != nullptr;
}

// The table `Load` fills, loaded by the first call only: every later call, on any thread, gets
// the same table, or nullptr with the same `error` when it failed. Calls made while the first
// one loads wait for it.
template <class Table, bool (*Load)(Table&, std::string&)>
const Table* once(std::string& error) {
    struct Loaded {
        Table table{};
        std::string failure;
        bool ok = false;
    };
    static const Loaded loaded = [] {
        Loaded l;
        l.ok = Load(l.table, l.failure);
        return l;
    }();
    error = loaded.ok ? std::string() : loaded.failure;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace engine::loaded
