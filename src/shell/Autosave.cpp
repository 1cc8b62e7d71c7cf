#include "Autosave.h"

#include "Recovery.h"

#include "document/ProjectFile.h"
#include "editor/CanvasView.h"
#include "platform/FileIo.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFile>

namespace shell {

namespace {

constexpr int kPollMilliseconds = 1000;

QString infoPath(const QString& file)
{
    QString path = file;
    path.chop(4);
    return path + QStringLiteral(".info");
}

} // namespace

Autosave::Autosave(editor::CanvasView& canvas, std::function<QString()> documentPath, int minutes)
    : m_canvas(canvas), m_documentPath(std::move(documentPath)),
      m_interval(qint64(std::max(0, minutes)) * 60000)
{
    const QString session =
        QStringLiteral("%1-%2")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")))
            .arg(QCoreApplication::applicationPid());
    const QString folder = platform::recoveryFolder();
    m_file = folder + session + QStringLiteral(".qzl");
    m_lock = std::make_unique<QLockFile>(folder + session + QStringLiteral(".lock"));
    // Held for the whole run: only a run that is gone leaves a lock another can take.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0))
        qWarning("autosave: cannot lock the copy %s; a later run may offer it while this one "
                 "lives",
                 qPrintable(m_file));
    m_writer.setMaxThreadCount(1);
    m_copiedChanges = m_canvas.history().changeCount();
    connect(&m_poll, &QTimer::timeout, this, &Autosave::check);
    // The window may take the canvas down before the run ends; the copy stays until then.
    connect(&m_canvas, &QObject::destroyed, this, [this] {
        m_poll.stop();
        m_canvasGone = true;
    });
    m_poll.start(kPollMilliseconds);
}

Autosave::~Autosave()
{
    m_poll.stop();
    removeCopy();
    m_lock->unlock();
}

int Autosave::minutesSetting()
{
    int minutes = kDefaultMinutes;
    if (!platform::readSettingInt(platform::kSettingsSection, QStringLiteral("AutosaveMinutes"),
                                  minutes))
        return kDefaultMinutes;
    return std::max(0, minutes);
}

void Autosave::check()
{
    // A gesture's document is half-way through a change.
    if (m_canvasGone || m_canvas.gestureActive())
        return;
    const std::int64_t changes = m_canvas.history().changeCount();
    if (!m_canvas.isModified()) {
        // Saved, or back where it was opened: the user's file holds everything.
        if (m_hasCopy)
            removeCopy();
        m_sinceCopy.invalidate();
        m_copiedChanges = changes;
        return;
    }
    const bool changed = !m_hasCopy || changes != m_copiedChanges;
    if (!changed)
        return;
    if (!m_sinceCopy.isValid())
        m_sinceCopy.start();
    const bool due = (m_interval > 0 && m_sinceCopy.elapsed() >= m_interval) ||
                     changes - m_copiedChanges >= kChangesPerSave;
    if (due)
        (void)saveNow();
}

bool Autosave::saveNow()
{
    if (m_canvasGone)
        return false;
    const std::int64_t changes = m_canvas.history().changeCount();
    if (!m_canvas.isModified() || (m_hasCopy && changes == m_copiedChanges))
        return false;
    // One write at a time; a copy still on its way is followed at the next look.
    if (m_writer.activeThreadCount() > 0)
        return false;
    QByteArray bytes;
    if (const ProjectResult made = saveProjectBytes(m_canvas.document(), Embedding::Project, bytes);
        !made) {
        qWarning("autosave: cannot save the logo: %s", qPrintable(made.error));
        m_writeFailed = true;
        return false;
    }
    const QByteArray info = recoveryInfo(m_documentPath(), QDateTime::currentDateTime());
    m_copiedChanges = changes;
    m_hasCopy = true;
    m_sinceCopy.invalidate();
    // The info first: a copy is found by its project file, so one never lacks its name.
    m_writer.start([this, file = m_file, bytes = std::move(bytes), info] {
        Outcome written = platform::writeFileAtomically(infoPath(file), info);
        if (written)
            written = platform::writeFileAtomically(file, bytes);
        if (!written)
            qWarning("autosave: cannot write %s: %s", qPrintable(file),
                     qPrintable(written.reason()));
        m_writeFailed = !written;
    });
    return true;
}

void Autosave::waitForWrite()
{
    m_writer.waitForDone();
}

void Autosave::removeCopy()
{
    waitForWrite();
    QFile::remove(m_file);
    QFile::remove(infoPath(m_file));
    m_hasCopy = false;
}

} // namespace shell
