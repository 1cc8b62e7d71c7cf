#pragma once

#include "document/Document.h"

#include <QJsonObject>

// The document as the command-line tool reports it: canvas and objects in list order, with
// the stored properties under stable names.
QJsonObject documentToJson(const Document& document, int version);
