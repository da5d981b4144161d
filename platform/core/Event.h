// Event: a static event of the game (a change of game state, of the pearl balance): handlers
// subscribe and unsubscribe by token from any thread; raising calls each in subscription order.
// It starts with one handler that does nothing, so raising never meets an empty list.
// Depends on: nothing but the standard library.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace tt {

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() { handlers_.emplace(0, [](Args...) {}); }

    // Returns a token for Unsubscribe.
    int Subscribe(Handler handler) {
        std::lock_guard<std::mutex> guard(lock_);
        int token = nextToken_++;
        handlers_.emplace(token, std::move(handler));
        return token;
    }
    void Unsubscribe(int token) {
        std::lock_guard<std::mutex> guard(lock_);
        if (token != 0) handlers_.erase(token);
    }
    // Calls every handler; those may subscribe or unsubscribe meanwhile.
    void Raise(Args... args) {
        std::vector<Handler> handlers;
        {
            std::lock_guard<std::mutex> guard(lock_);
            for (auto& [token, h] : handlers_) handlers.push_back(h);
        }
        for (auto& h : handlers) h(args...);
    }

private:
    std::mutex lock_;                  // subscription may come from any thread
    std::map<int, Handler> handlers_;  // by token, in subscription order
    int nextToken_ = 1;                // the next token handed out
};

}  // namespace tt
