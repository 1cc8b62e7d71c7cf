#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One line of the shape list: the file name, the kind of builder and its key=value settings.
struct ShapeDescription {
    QString name;
    QString kind;
    QMap<QString, QString> settings;
    int line = 0;

    // A setting as a number, or the fallback when it is not given. A setting that is given
    // but is not a number throws, naming the line.
    double number(const QString& key, double fallback) const;
    int integer(const QString& key, int fallback) const;
    // A comma-separated list of numbers; empty when not given.
    std::vector<double> numbers(const QString& key) const;
    QString text(const QString& key, const QString& fallback = {}) const;
};

// The descriptions of a shape list file, or nothing with the reason in `error`.
std::optional<std::vector<ShapeDescription>> readShapeList(const QString& path, QString* error);
