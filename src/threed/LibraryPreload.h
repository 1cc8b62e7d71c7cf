#pragma once

#include <thread>

namespace threed {

// Opens the 3D libraries on a thread of its own, so that a
// one-off command which will draw a 3D object pays for the loading and relocation of the
// off-screen library's compiler back end while it loads and draws everything else. The first
// 3D render waits for the opening if it is not done yet; the destructor waits for the thread.
class LibraryPreload {
public:
    LibraryPreload();
    LibraryPreload(const LibraryPreload&) = delete;
    LibraryPreload& operator=(const LibraryPreload&) = delete;
    ~LibraryPreload();

private:
    std::thread m_thread;
};

} // namespace threed
