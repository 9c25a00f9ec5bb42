// Built into the game only under AddressSanitizer. With a real window SDL talks to the
// session bus, and libdbus keeps a buffer for the life of the process that it never frees:
// not ours to fix, and reporting it would fail every windowed run under the sanitizers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
