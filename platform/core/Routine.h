// Routine: a timed routine as a C++20 coroutine, owned by a component and ended with it.
//   Routine Blink() { co_await WaitSeconds(0.1f); ... }
//   StartRoutine(Blink());
// A routine runs at once up to its first wait; the scene resumes it after the frame's updates
// once its wait (in scaled game time) is over. Destroying the owner destroys the routine's frame
// without resuming it.
// Depends on: Time.
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace tt {

class Routine {
public:
    struct promise_type {
        double resumeAt = 0.0;  // scaled game time at which the routine may continue
        bool nextFrame = false; // waits for the next frame's resume pass, whatever the time

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Gives up ownership of the coroutine frame (the scene's scheduler takes it).
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_;
};

// Waits `seconds` of scaled game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame's resume pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().nextFrame = true; }
    void await_resume() const noexcept {}
};

}  // namespace tt
