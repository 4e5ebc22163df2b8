// Working buffers an encoder reuses from one member to the next instead of allocating (and
// zeroing) them anew for each: most members of a program tree are a few kilobytes, for which
// setting up 150 KB of tables cost more than compressing them.
//
// A Scratch<T> takes a T from this thread's pool (or makes a new one, value-initialised) and
// gives it back when it goes, so encoders that run inside one another each get their own. The
// caller puts back whatever state a fresh T would have that its work depends on.
#pragma once

#include <memory>
#include <vector>

namespace zip {

template <typename T>
class Scratch {
public:
    Scratch() {
        std::vector<std::unique_ptr<T>>& pool = Pool();
        if (pool.empty()) {
            buffers_ = std::make_unique<T>();
        } else {
            buffers_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~Scratch() { Pool().push_back(std::move(buffers_)); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    T& operator*() const { return *buffers_; }
    T* operator->() const { return buffers_.get(); }

private:
    static std::vector<std::unique_ptr<T>>& Pool() {
        thread_local std::vector<std::unique_ptr<T>> pool;
        return pool;
    }
    std::unique_ptr<T> buffers_;
};

}  // namespace zip
