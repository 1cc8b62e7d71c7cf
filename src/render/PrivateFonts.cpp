#include "PrivateFonts.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFontDatabase>

PrivateFonts::~PrivateFonts()
{
    clear();
}

int PrivateFonts::addFolder(const QString& folder)
{
    // OpenType files with PostScript outlines too: several free families ship only as those.
    const QDir dir(folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                      QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    int added = 0;
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id < 0)
            continue;
        m_ids.push_back(id);
        ++added;
    }
    return added;
}

int PrivateFonts::addProgramFonts()
{
    const auto folder = platform::dataFolder(int(platform::DataKind::Fonts));
    return folder ? addFolder(*folder) : 0;
}

void PrivateFonts::clear()
{
    for (const int id : m_ids)
        QFontDatabase::removeApplicationFont(id);
    m_ids.clear();
}

QStringList PrivateFonts::families() const
{
    QStringList families;
    for (const int id : m_ids)
        families += QFontDatabase::applicationFontFamilies(id).value(0);
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    return families;
}
