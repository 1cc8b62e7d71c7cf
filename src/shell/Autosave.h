#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace editor {
class CanvasView;
}

namespace shell {

// Keeps a copy of a modified logo in the recovery folder, never over the user's file: every
// `minutes` minutes (0 turns the clock off) and after every kChangesPerSave undoable changes.
// The logo is written to bytes on the main thread, pictures, shapes and textures embedded, and
// the bytes are written atomically by a worker thread. The copy goes when the logo is saved or
// no longer modified, and when the run ends cleanly (the destructor). While the run lives it
// holds the session's lock, which tells later runs the copy is not theirs to offer.
class Autosave final : public QObject {
public:
    static constexpr int kChangesPerSave = 50;
    static constexpr int kDefaultMinutes = 2;

    Autosave(editor::CanvasView& canvas, std::function<QString()> documentPath, int minutes);
    ~Autosave() override;
    Autosave(const Autosave&) = delete;
    Autosave& operator=(const Autosave&) = delete;

    // The AutosaveMinutes setting: the default when absent, 0 (off) or more.
    [[nodiscard]] static int minutesSetting();

    // Writes the copy now when the logo is modified and changed since the last copy; false when
    // there was nothing to write or it could not be made.
    bool saveNow();
    // Waits until the copy being written is on disk.
    void waitForWrite();
    // Looks at the logo: removes the copy of a logo no longer modified, saves when due.
    void check();

    [[nodiscard]] QString file() const { return m_file; }
    // The outcome of the last write, for the log and the tests.
    [[nodiscard]] bool lastWriteFailed() const { return m_writeFailed.load(); }

private:
    void removeCopy();

    editor::CanvasView& m_canvas;
    std::function<QString()> m_documentPath;
    qint64 m_interval = 0; // milliseconds; 0 for no clock
    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_poll;
    QThreadPool m_writer;
    QElapsedTimer m_sinceCopy;         // since the logo first changed after the last copy
    std::int64_t m_copiedChanges = -1; // the history's change count at the last copy
    bool m_hasCopy = false;
    bool m_canvasGone = false;
    std::atomic<bool> m_writeFailed{false};
};

} // namespace shell
