// The front's child processes (ffmpeg, ffprobe): started so that they die with the front, and
// given every stop signal that reaches the front.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexo {

// Catches SIGINT, SIGTERM and SIGHUP from here on; the first one is kept and handed on to every
// child. Call it first thing, before any child is started. Says why when it cannot.
std::optional<std::string> installStopSignals();

// The stop signal that has come, or 0.
int stopSignal();

// Waits up to the given time for a stop signal; true when one has come.
bool waitForStop(std::chrono::milliseconds limit);

// The lowest descriptor above the standard ones that is not open here: free in a child too.
int freeDescriptor();

struct ChildSpec
{
    std::vector<std::string> words; // the program's path, then its arguments
    std::vector<std::string> extraEnvironment;
    bool keepStandardError = false; // else it goes to /dev/null unless onError takes it
    // The front's descriptors that the child gets as they are: 0 and 1 instead of /dev/null
    // (a conversion from or to a pipe), others kept open through exec.
    std::vector<int> sharedDescriptors;
    // The child's descriptor that onOutput reads; not 1 when the child shares standard output.
    int outputDescriptor = 1;
    std::function<void(const char *, std::size_t)> onOutput;
    std::function<void(const char *, std::size_t)> onError;
    // Killed once this has passed (a probe of a FIFO or a stalled network source never ends).
    std::optional<std::chrono::milliseconds> timeLimit;
};

struct ChildOutcome
{
    bool started = false;
    int startError = 0; // errno when it could not be started
    int exitStatus = -1;
    int signal = 0; // the signal that ended it
    bool timedOut = false;
};

// Runs the child to its end, relaying its output; a stop signal is passed on, and a child that
// then keeps running is killed after a grace time.
ChildOutcome runChild(const ChildSpec &request);

} // namespace vexo
