/*
 * Leaves a last line on standard error when the process dies. install() copies the run's text into
 * a fixed buffer and hooks fatal signals, the terminate handler and, where there is one, the
 * sanitizer's death callback. setEvent() only stores a number, so it can be called for each event;
 * report() puts text and number together at the moment of death.
 */
#include "tests/monkey/crash_context.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <exception>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define PT_HAS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define PT_HAS_SANITIZER 1
#endif
#endif

#if defined(PT_HAS_SANITIZER) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define PT_DEATH_CALLBACK 1
#endif

namespace monkey::crash {

namespace {

char g_run[256] = "run";
// volatile makes every store reach memory, so a handler that cuts in reads the latest index.
volatile std::uint64_t g_event = 0;

// Only async-signal-safe calls from here on: write(2) and plain arithmetic.
void writeText(const char* s) {
    const ssize_t ignored = ::write(STDERR_FILENO, s, std::strlen(s));
    (void)ignored;
}

// Digits come out lowest first (1234 gives 4, 3, 2, 1) and are then reversed. The do loop lets 0
// print as "0"; the largest 64-bit value has 20 digits, so both buffers suffice.
void report() {
    char digits[24];
    int n = 0;
    std::uint64_t v = g_event;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < 23);
    char number[24];
    for (int i = 0; i < n; ++i) number[i] = digits[n - 1 - i];
    number[n] = '\0';
    writeText("\n");
    writeText(g_run);
    writeText(": died at event index ");
    writeText(number);
    writeText("\n");
}

// Restoring the default action before raising again lets the process die of the same signal, so
// its parent sees the true cause.
void onSignal(int sig) {
    report();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

void install(const std::string& run) {
    std::strncpy(g_run, run.c_str(), sizeof g_run - 1);
    // strncpy writes no terminator when the text fills the space; longer texts are cut to 255
    // characters.
    g_run[sizeof g_run - 1] = '\0';
#ifdef PT_DEATH_CALLBACK
    __sanitizer_set_death_callback(report);
#endif
    // Under the address sanitizer its own handler reports faults (and calls report through
    // the death callback); taking SIGSEGV from it would lose its report.
#ifndef PT_HAS_SANITIZER
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, onSignal);
#endif
    ::signal(SIGABRT, onSignal);
    std::set_terminate([] {
        writeText("\nuncaught exception");
        // Null when terminate was called with no exception in flight.
        if (auto e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                writeText(": ");
                writeText(ex.what());
            } catch (...) {
            }
        }
        // Reported here, with SIGABRT then set back to default; otherwise abort() would enter
        // onSignal and print the line twice.
        report();
        ::signal(SIGABRT, SIG_DFL);
        std::abort();
    });
}

void setEvent(std::uint64_t index) {
    g_event = index;
}

}  // namespace monkey::crash
