// SPDX-License-Identifier: MIT
// The module's one thread, as the C++ runtime asks about it: the library keeps a workspace
// for each thread in a thread_local, whose destructor is to run when its thread ends, and
// the runtime of this target, built without threads, has no __cxa_thread_atexit to
// register it. The module's one thread never ends while the page is open (the module is a
// reactor, called and never exited), so such a workspace would live as long as the page,
// and there is nothing to register. (The page passes a workspace of its own.)
extern "C" int __cxa_thread_atexit(void (*)(void*), void*, void*)
{
    return 0;
}
