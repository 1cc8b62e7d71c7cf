#pragma once

#include <QIODevice>

namespace exporting {

// Passes writes and seeks on to a device and remembers any write that fell short: some encoders
// (TIFF through Qt, the end of a GIF stream) report success after one.
class CheckedDevice final : public QIODevice {
public:
    explicit CheckedDevice(QIODevice& target) : m_target(target)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        if (!target.isSequential())
            QIODevice::seek(target.pos());
    }
    bool failed() const { return m_failed; }
    bool isSequential() const override { return m_target.isSequential(); }
    bool seek(qint64 position) override
    {
        return m_target.seek(position) && QIODevice::seek(position);
    }
    qint64 size() const override { return m_target.size(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_failed || m_target.write(data, length) != length) {
            m_failed = true;
            return -1;
        }
        return length;
    }

private:
    QIODevice& m_target;
    bool m_failed = false;
};

} // namespace exporting
