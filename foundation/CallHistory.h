#pragma once
// The last calls a not-yet-built screen or service was asked for, one text per call, oldest first.
// It keeps a bounded history so a long game run does not grow it without end; tests read it as a
// list and clear it between cases.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class CallHistory {
public:
    static constexpr std::size_t LIMIT = 256;
    using value_type = std::string;
    using const_iterator = std::deque<std::string>::const_iterator;
    using iterator = const_iterator;

    // Adds a call, dropping the oldest once LIMIT calls are held.
    void push_back(std::string call) {
        if (calls_.size() >= LIMIT) calls_.pop_front();
        calls_.push_back(std::move(call));
    }
    void clear() { calls_.clear(); }
    std::size_t size() const { return calls_.size(); }
    bool empty() const { return calls_.empty(); }
    const std::string& operator[](std::size_t i) const { return calls_[i]; }
    const std::string& front() const { return calls_.front(); }
    const std::string& back() const { return calls_.back(); }
    const_iterator begin() const { return calls_.begin(); }
    const_iterator end() const { return calls_.end(); }

    friend bool operator==(const CallHistory& a, const std::vector<std::string>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::deque<std::string> calls_;
};
