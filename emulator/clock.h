// Time source of the emulated device, replaceable so tests can step erase timers.
#pragma once

#include <chrono>

namespace ziriri::devsim {

using Milliseconds = std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SteadyClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

class ManualClock : public Clock {
public:
    TimePoint now() const override { return now_; }
    void advance(Milliseconds step) { now_ += step; }

private:
    TimePoint now_{};
};

}  // namespace ziriri::devsim
