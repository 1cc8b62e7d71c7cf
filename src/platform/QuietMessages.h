#pragma once

namespace platform {

// For command-line tools whose failures are reported one line each: Qt's own notes (a missing
// runtime folder, a decoder's or the SVG renderer's complaints) are dropped, critical and fatal
// messages kept. EMBLEMIST_DEBUG set shows everything.
void installQuietMessageHandler();

} // namespace platform
