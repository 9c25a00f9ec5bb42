#pragma once
// What a run was doing when the process dies: a crash (signal), a sanitizer report or an
// uncaught exception prints one line naming the run and the event index before the
// process goes, so that the run can be replayed.
//
//     crash::install("monkey_runner --seed 7");
//     crash::setEvent(i);   // as the run goes
// prints, on a crash at event 1234:
//     monkey_runner --seed 7: died at event index 1234
#include <cstdint>
#include <string>

namespace monkey::crash {

void install(const std::string& run);
void setEvent(std::uint64_t index);

}  // namespace monkey::crash
