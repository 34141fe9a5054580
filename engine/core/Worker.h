// StartWorker: a thread of its own for work that must not hold up the frame. A build without
// threads (the browser without -pthread, where std::thread throws) runs the work at once on the
// calling thread instead and returns a thread that is not joinable.
//
//   worker_ = engine::StartWorker([this] { Work(); });
//   ...
//   if (worker_.joinable()) worker_.join();
#pragma once

#include <thread>
#include <utility>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define KIDS_NO_THREADS 1
#else
#define KIDS_NO_THREADS 0
#endif

namespace engine {

template <typename Work>
std::thread StartWorker(Work&& work) {
#if KIDS_NO_THREADS
    std::forward<Work>(work)();
    return {};
#else
    return std::thread(std::forward<Work>(work));
#endif
}

}  // namespace engine
