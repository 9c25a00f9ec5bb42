/*
 * Keeps the stop signal in one flag, written by the handler and polled by the run.
 */
#include "tests/monkey/stop_request.h"

#include <signal.h>

namespace monkey::stop {

namespace {

// A volatile sig_atomic_t is what a handler may portably write; 0 means no request.
volatile sig_atomic_t g_signal = 0;

void onSignal(int sig) {
    g_signal = sig;  // SA_RESETHAND: the next one takes the default action
}

}  // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool requested() {
    return g_signal != 0;
}

const char* signalName() {
    switch (g_signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "";
    }
}

int stoppedExitCode() {
    // SIGTERM, 15, gives 143; SIGINT, 2, gives 130.
    return 128 + g_signal;
}

}  // namespace monkey::stop
