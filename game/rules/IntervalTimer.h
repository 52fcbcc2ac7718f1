#pragma once
// The battle's rhythm: a timer adds the frame time and fires when it passes
// its limit (strictly greater), then restarts at 0; the overshoot is dropped.

class IntervalTimer {
public:
    explicit IntervalTimer(float limit = 0.f) : limit_(limit) {}

    // Adds dt; true on the frame the limit is passed.
    bool tick(float dt) {
        elapsed_ += dt;
        if (elapsed_ <= limit_) return false;
        elapsed_ = 0.f;
        return true;
    }
    void reset() { elapsed_ = 0.f; }
    // Starts part-way, e.g. at its limit so that it fires on the first tick.
    void setElapsed(float elapsed) { elapsed_ = elapsed; }
    void setLimit(float limit) { limit_ = limit; }
    float limit() const { return limit_; }
    float elapsed() const { return elapsed_; }

private:
    float limit_;
    float elapsed_ = 0.f;
};
