#pragma once

#include <QLibrary>
#include <QString>

// The PDF conversion library from the program folder, loaded for one export and unloaded when
// this goes away. Its one function, ConvertToPdf(jpeg, pdf), returns nonzero on success.
class PdfLibrary {
public:
    static QString fileName(); // libpdfconvert.so

    // Loads from `folder` (the program folder unless told otherwise).
    explicit PdfLibrary(const QString& folder);
    ~PdfLibrary();
    PdfLibrary(const PdfLibrary&) = delete;
    PdfLibrary& operator=(const PdfLibrary&) = delete;

    bool loaded() const { return m_library.isLoaded(); }
    bool hasConvert() const { return m_convert != nullptr; }
    QString loadError() const { return m_library.errorString(); }

    // Only when hasConvert().
    [[nodiscard]] bool convert(const QString& jpegPath, const QString& pdfPath) const;

private:
    using ConvertFunction = int (*)(const char*, const char*);
    QLibrary m_library;
    ConvertFunction m_convert = nullptr;
};
