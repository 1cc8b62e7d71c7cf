#pragma once

// Turns the JPEG file `jpeg` into a one-page PDF at `pdf`: the page has the picture's size at
// the resolution its JFIF header records (72 dots per inch when it records none), and the JPEG
// data is embedded as it is. Paths are file-system bytes. Returns 1 on success and 0 on any
// failure, in which case an earlier file at `pdf` is left as it was.
extern "C" __attribute__((visibility("default"))) int ConvertToPdf(const char* jpeg,
                                                                   const char* pdf);
