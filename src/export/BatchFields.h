#pragma once

#include "document/ObjectList.h"
#include "platform/Outcome.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The pure parts of a batch: which fields a logo's texts name, filling them in, and the file
// names of the rows.
namespace batch {

// The fields `{{name}}` in the texts of the objects, groups included, each once, in the order
// they first appear. Spaces inside the braces are not part of the name.
QStringList templateFields(const ObjectList& objects);

// Replaces every field in the texts by its value; a field without a value is left as written.
// A text left empty shows nothing, so it is taken out of the logo. Fails, naming the object,
// when a text no longer fits its record.
Outcome fillFields(ObjectList& objects, const QHash<QString, QString>& values);

// A name made safe as one file name in one folder: no folder separators, no control characters
// or marks that turn text around, no leading dots (no hidden files, no "..") and short enough
// for the file system with a suffix; empty when nothing is left.
QString safeFileName(const QString& name);

// One file name per row (without extension): the row's safe name, or its number from 1 when it
// has none; a name already taken, compared without case, gets "-2", "-3" and so on. Rows
// without a name may be given as empty strings. `numberWidth` pads numbers with zeros.
QStringList uniqueFileNames(const QStringList& names, int numberWidth);

} // namespace batch
