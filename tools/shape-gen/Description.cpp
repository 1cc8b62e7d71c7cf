/*
 * Reads a shape list file into ShapeDescription records and gives builders typed access to each
 * record's settings. readShapeList checks the layout of each line and reports the first failure
 * through its error string. The accessors run later and throw std::runtime_error through
 * badSetting when a given value does not parse, naming the source line.
 */
#include "Description.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// The message carries the raw value as written, so a setting given as key= shows nothing after the
// equals sign.
[[noreturn]] void badSetting(const ShapeDescription& shape, const QString& key)
{
    throw std::runtime_error(QStringLiteral("line %1 (%2): %3=%4 is not a number")
                                 .arg(shape.line)
                                 .arg(shape.name, key, shape.settings.value(key))
                                 .toStdString());
}

} // namespace

double ShapeDescription::number(const QString& key, double fallback) const
{
    if (!settings.contains(key))
        return fallback;
    bool ok = false;
    const double value = settings.value(key).toDouble(&ok);
    // An empty value from key= fails to parse and throws rather than falling back; integer
    // likewise throws on 2.5 instead of rounding.
    if (!ok)
        badSetting(*this, key);
    return value;
}

int ShapeDescription::integer(const QString& key, int fallback) const
{
    if (!settings.contains(key))
        return fallback;
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    if (!ok)
        badSetting(*this, key);
    return value;
}

std::vector<double> ShapeDescription::numbers(const QString& key) const
{
    std::vector<double> values;
    if (!settings.contains(key))
        return values;
    // Every part must parse, so "1,,2" or a trailing comma throws on the empty part.
    for (const QString& part : settings.value(key).split(u',')) {
        bool ok = false;
        values.push_back(part.toDouble(&ok));
        if (!ok)
            badSetting(*this, key);
    }
    return values;
}

QString ShapeDescription::text(const QString& key, const QString& fallback) const
{
    return settings.value(key, fallback);
}

std::optional<std::vector<ShapeDescription>> readShapeList(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + path;
        return std::nullopt;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression fileName(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    std::vector<ShapeDescription> shapes;
    QStringList seen;
    // Counts every line, skipped ones included, so reported numbers match the file.
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList words = text.split(blanks);
        ShapeDescription shape;
        shape.line = line;
        shape.name = words.value(0);
        shape.kind = words.value(1);
        // words.value gives an empty string past the end, so a lone word still reaches this check
        // and fails on size.
        if (words.size() < 2 || !fileName.match(shape.name).hasMatch() ||
            seen.contains(shape.name)) {
            *error = QStringLiteral("%1:%2: a shape line is a new file name (a-z, 0-9, -) and a "
                                    "kind")
                         .arg(path)
                         .arg(line);
            return std::nullopt;
        }
        for (const QString& word : words.mid(2)) {
            const qsizetype equals = word.indexOf(u'=');
            // -1 means no equals sign and 0 an empty key; an empty value is accepted.
            if (equals <= 0) {
                *error = QStringLiteral("%1:%2: %3 is not key=value").arg(path).arg(line).arg(word);
                return std::nullopt;
            }
            // A repeated key on one line keeps the later value, since QMap::insert replaces.
            shape.settings.insert(word.left(equals), word.mid(equals + 1));
        }
        seen.append(shape.name);
        shapes.push_back(std::move(shape));
    }
    return shapes;
}
