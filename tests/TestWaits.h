#pragma once

// How long a test waits for something the event loop, a worker or another process brings.
// Generous: under a loaded machine timers, idle turns and child processes all run late, and
// a wait ends as soon as its condition holds.
constexpr int kSlowMachineWait = 30000;
