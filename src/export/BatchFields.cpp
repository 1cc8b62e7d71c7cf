/*
 * Finds, fills and names the template fields of a batch. One shared pattern matches `{{ name }}`
 * with no braces inside. collectFields and fillFields recurse into groups and touch only vector
 * objects that are not shapes. Filling rebuilds each text from the stretches between matches plus
 * the known values, and removes objects whose text becomes empty. safeFileName and uniqueFileNames
 * turn the rows' names into distinct file names for one folder.
 */
#include "BatchFields.h"

#include "document/GroupObject.h"
#include "document/VectorObject.h"

#include <QRegularExpression>
#include <QSet>

namespace batch {

namespace {

const QRegularExpression& fieldPattern()
{
    // The lazy capture between the `\s*` pairs drops the spaces, so "{{ city }}" captures "city".
    // "{{ }}" captures an empty name, which callers skip.
    static const QRegularExpression pattern(QStringLiteral(R"(\{\{\s*([^{}]*?)\s*\}\})"));
    return pattern;
}

VectorObject* asText(LogoObject& object)
{
    if (object.kind() != ObjectKind::Vector)
        return nullptr;
    auto& vector = static_cast<VectorObject&>(object);
    return vector.isShape() ? nullptr : &vector;
}

void collectFields(const ObjectList& objects, QStringList& fields)
{
    for (const auto& object : objects) {
        if (object->kind() == ObjectKind::Group) {
            collectFields(static_cast<const GroupObject&>(*object).children(), fields);
        } else if (const VectorObject* text = asText(*object)) {
            auto matches = fieldPattern().globalMatch(text->data().text.text());
            while (matches.hasNext()) {
                const QString name = matches.next().captured(1);
                // An empty name is ignored, and a name seen again keeps the position where it
                // first appeared.
                if (!name.isEmpty() && !fields.contains(name))
                    fields.append(name);
            }
        }
    }
}

QString filled(const QString& text, const QHash<QString, QString>& values)
{
    QString out;
    qsizetype last = 0;
    auto matches = fieldPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const auto value = values.constFind(match.captured(1));
        if (value == values.constEnd())
            continue;
        out += QStringView(text).sliced(last, match.capturedStart() - last);
        out += *value;
        last = match.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    return out;
}

} // namespace

QStringList templateFields(const ObjectList& objects)
{
    QStringList fields;
    collectFields(objects, fields);
    return fields;
}

Outcome fillFields(ObjectList& objects, const QHash<QString, QString>& values)
{
    // Walks backwards, so removing entry i leaves the indices still to be visited unchanged.
    for (int i = objects.count() - 1; i >= 0; --i) {
        LogoObject& object = *objects.at(i);
        if (object.kind() == ObjectKind::Group) {
            if (Outcome done = fillFields(static_cast<GroupObject&>(object).children(), values);
                !done)
                return done;
            continue;
        }
        VectorObject* text = asText(object);
        if (!text)
            continue;
        const QString before = text->data().text.text();
        const QString after = filled(before, values);
        // A text that comes out unchanged is not set again; a text with no fields, or only unknown
        // ones, keeps its record as it was.
        if (after == before)
            continue;
        if (after.isEmpty()) {
            (void)objects.remove(i);
            continue;
        }
        if (!text->setText(after))
            return fail(QStringLiteral("the text of \"%1\" is too long with the row's values")
                            .arg(object.properties().name.text()));
    }
    return Outcome::success();
}

QString safeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Drops C0 controls, DEL and C1 controls, the line and paragraph separators, the
        // bidirectional embeddings, overrides and isolates, and the left-to-right and
        // right-to-left marks.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029 ||
            (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
            u == 0x200F)
            continue;
        out += u == u'/' || u == u'\\' ? QChar(u'_') : c;
    }
    out = out.trimmed();
    qsizetype dots = 0;
    // Leading dots go after separators are replaced: "../x" becomes ".._x" and then "_x".
    while (dots < out.size() && out[dots] == u'.')
        ++dots;
    out = out.mid(dots).trimmed();
    // File names hold 255 bytes; room is left for a clash suffix and the extension. A cut
    // never splits a character, so the name stays valid UTF-8.
    constexpr qsizetype kMaxBytes = 200;
    while (out.toUtf8().size() > kMaxBytes) {
        out.chop(1);
        // Chopping one unit may have removed the low half of a surrogate pair; the orphaned high
        // half is chopped with it.
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
    }
    return out;
}

QStringList uniqueFileNames(const QStringList& names, int numberWidth)
{
    QStringList result;
    result.reserve(names.size());
    QSet<QString> taken;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString base = safeFileName(names[i]);
        if (base.isEmpty())
            base = QStringLiteral("%1").arg(i + 1, numberWidth, 10, QLatin1Char('0'));
        QString name = base;
        // Names are compared case-folded, so after "Logo" a second "logo" becomes "logo-2" and a
        // third becomes "logo-3". A later row literally named "logo-2" then becomes "logo-2-2".
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n)
            name = base + QLatin1Char('-') + QString::number(n);
        taken.insert(name.toCaseFolded());
        result.append(name);
    }
    return result;
}

} // namespace batch
