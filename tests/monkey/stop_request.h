#pragma once
// A request from outside to stop a long run (monkey_runner, soak_runner): SIGTERM (a CI
// timeout, `kill`) or SIGINT (Ctrl-C). The run polls requested() between its steps (a
// monkey event, a soak game), ends the one it is in, prints what it has done so far and
// exits with stoppedExitCode() (128 + the signal, as a shell reports a process the signal
// ended). A second signal ends the process at once.
//
// install() must come before the game's SDL starts: SDL takes both signals for its own quit
// event only where nobody handles them yet, and a headless run never reads that event.
namespace monkey::stop {

void install();
bool requested();
// The name of the signal that asked ("SIGTERM", "SIGINT"); "" while none has.
const char* signalName();
int stoppedExitCode();

}  // namespace monkey::stop
