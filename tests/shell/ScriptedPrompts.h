#pragma once

#include <shell/ShellHelpers.h>

#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

// Answers the shell's questions instead of a person and keeps what was asked, in order.
class ScriptedPrompts final : public shell::Prompts {
public:
    struct Asked {
        QString kind; // "message", "open", "save", "folder", "colour"
        QString text; // message text, or the filter or title
        shell::MessageKind messageKind = shell::MessageKind::Information;
        QString folder;
    };
    std::vector<Asked> asked;
    // Answers to questions in turn, Yes when none is left; information boxes answer Ok.
    std::deque<shell::MessageAnswer> answers;
    std::optional<QString> path;   // for the pickers
    std::optional<int> colourPick; // for the colour chooser
    bool openSucceeds = true;
    bool webBrowser = true; // whether the desktop has a program for web pages
    QStringList opened;
    int beeps = 0;

    shell::MessageAnswer message(QWidget*, const QString& text, shell::MessageKind kind) override
    {
        asked.push_back({QStringLiteral("message"), text, kind, {}});
        if (kind != shell::MessageKind::Information && !answers.empty()) {
            const shell::MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return kind == shell::MessageKind::Information ? shell::MessageAnswer::Ok
                                                       : shell::MessageAnswer::Yes;
    }
    std::optional<QString> openFile(QWidget*, const QString& filter, const QString& folder) override
    {
        asked.push_back({QStringLiteral("open"), filter, {}, folder});
        return path;
    }
    std::optional<QString> saveFile(QWidget*, const QString& filter, const QString&,
                                    const QString& folder) override
    {
        asked.push_back({QStringLiteral("save"), filter, {}, folder});
        return path;
    }
    std::optional<QString> folder(QWidget*, const QString& title, const QString& start) override
    {
        asked.push_back({QStringLiteral("folder"), title, {}, start});
        return path;
    }
    std::optional<int> colour(QWidget*, int initial) override
    {
        asked.push_back({QStringLiteral("colour"), QString::number(initial), {}, {}});
        return colourPick;
    }
    bool openWithDefaultProgram(const QString& file) override
    {
        opened << file;
        return openSucceeds;
    }
    bool canOpenWebPages() override { return webBrowser; }
    void beep() override { ++beeps; }

    // The texts of the messages shown, in order.
    QStringList messages() const
    {
        QStringList texts;
        for (const Asked& a : asked)
            if (a.kind == QLatin1String("message"))
                texts << a.text;
        return texts;
    }
};
