// Whether this build may start threads of its own. The browser build runs on the page's one
// thread (threads there would need a cross-origin isolated page), so what the engine would
// hand to a thread of its own runs on the calling thread in it.
#pragma once

namespace sol {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SOL_THREADS 0
#else
#define SOL_THREADS 1
#endif

inline constexpr bool kThreads = SOL_THREADS;

} // namespace sol
