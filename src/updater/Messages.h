/*
 * Names the numbers of the updater's texts so that callers can pass them to message(), which
 * returns the text filed under that number.
 */
#pragma once

#include <QString>

// The updater's own numbered texts (resources/patchet.txt, compiled in).
namespace updater {

// The values are the texts' numbers in the resource, not their positions, so changing one changes
// which text is shown.
enum Message {
    kAskUpgrade = 0,
    kServerUnreachableBox = 1,
    kAskCancel = 3,
    kNewestInstalled = 4,
    kFileComplete = 5,
    kChecking = 6,
    kServerIniError = 7,
    kServerUnreachableLog = 8,
    kAskMajorVersion = 9,
    kLocalIniError = 10,
    kDownloading = 11,
    kChecksumMismatch = 12,
    kCannotRun = 13,
    kInstallerNotStarted = 14,
    kDownloadOutOfBounds = 15,
    kCaption = 100,
    kStopCaption = 101,
    kScheduleTitle = 102,
    kWeeklyLabel = 103,
    kMonthlyLabel = 104,
    kNeverLabel = 105,
    kOkCaption = 106,
    kCancelCaption = 107,
    kCheckNowCaption = 108,
};

[[nodiscard]] QString message(int number);

} // namespace updater
