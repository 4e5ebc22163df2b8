// Working buffers an encoder reuses from one member to the next instead of allocating (and
// zeroing) them anew for each: most members of a program tree are a few kilobytes, for which
// setting up 150 KB of tables cost more than compressing them.
//
// A Scratch<T> takes a T from this thread's pool (or makes a new one, value-initialised) and,
// while a ScratchScope lives on the thread (one archive rewrite), gives it back when it goes,
// so encoders that run inside one another each get their own. When the outermost scope ends,
// the pools are emptied: the memory goes back for whatever runs after the rewrite. The caller
// puts back whatever state a fresh T would have that its work depends on.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace zip {

namespace scratch_detail {

struct ThreadScratch {
    int scopes = 0;
    std::vector<std::function<void()>> emptyPools;  // one for each pool made on this thread
};

inline ThreadScratch& ThisThread() {
    thread_local ThreadScratch state;
    return state;
}

}  // namespace scratch_detail

// Keeps the buffers of this thread's Scratch objects for reuse while it lives.
class ScratchScope {
public:
    ScratchScope() { ++scratch_detail::ThisThread().scopes; }
    ~ScratchScope() {
        scratch_detail::ThreadScratch& state = scratch_detail::ThisThread();
        if (--state.scopes == 0) {
            for (const auto& empty : state.emptyPools) empty();
        }
    }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;
};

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
    ~Scratch() {
        if (scratch_detail::ThisThread().scopes > 0) Pool().push_back(std::move(buffers_));
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    T& operator*() const { return *buffers_; }
    T* operator->() const { return buffers_.get(); }

private:
    static std::vector<std::unique_ptr<T>>& Pool() {
        thread_local std::vector<std::unique_ptr<T>> pool;
        thread_local const bool registered = [] {
            scratch_detail::ThisThread().emptyPools.push_back([] { Pool().clear(); });
            return true;
        }();
        (void)registered;
        return pool;
    }
    std::unique_ptr<T> buffers_;
};

}  // namespace zip
