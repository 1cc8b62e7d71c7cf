#include "PdfLibrary.h"

#include <QFile>

QString PdfLibrary::fileName()
{
    return QStringLiteral("libpdfconvert.so");
}

PdfLibrary::PdfLibrary(const QString& folder)
{
    // A full path: the library is ours, never one found on the system's search path.
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    m_library.setFileName(path + fileName());
    if (m_library.load())
        m_convert = reinterpret_cast<ConvertFunction>(m_library.resolve("ConvertToPdf"));
}

PdfLibrary::~PdfLibrary()
{
    if (m_library.isLoaded())
        m_library.unload();
}

bool PdfLibrary::convert(const QString& jpegPath, const QString& pdfPath) const
{
    Q_ASSERT(m_convert);
    // The library takes file-system bytes, as the system's own calls do.
    const QByteArray jpeg = QFile::encodeName(jpegPath), pdf = QFile::encodeName(pdfPath);
    return m_convert(jpeg.constData(), pdf.constData()) != 0;
}
