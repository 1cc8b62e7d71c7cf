#include "LibraryPreload.h"

#include "GlLibrary.h"

namespace threed {

namespace {

void preload()
{
    // Failures are kept by the libraries' accessors and reported by the first render.
    (void)glu();
    (void)osMesa();
}

} // namespace

LibraryPreload::LibraryPreload() : m_thread(preload) {}

LibraryPreload::~LibraryPreload()
{
    m_thread.join();
}

} // namespace threed
