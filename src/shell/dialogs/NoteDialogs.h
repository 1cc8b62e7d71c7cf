#pragma once

#include "DialogFrame.h"

namespace shell {

// Dialog 1003, unless the user asked before not to see it again (FullScreen = 1).
void showFullScreenNote(ui::UIWindow* owner);
// Dialog 2000, unless SaveShapeExplanation is 1.
void showSavedShapeNote(ui::UIWindow* owner);
// Dialog 2003: the edited shape was saved.
void showShapeSavedNote(ui::UIWindow* owner);
// Dialog 1008: product name and version.
void showAboutBox(ui::UIWindow* owner);

// A short message with OK and, when it has a settings key, check box 100 ("do not show this
// again"): OK writes the key as 1 when the box is ticked. Cancel and Escape write nothing.
class NoteDialog final : public DialogFrame {
public:
    static constexpr int kDoNotShowAgain = 100;
    static constexpr int kFullScreenResource = 1003;
    static constexpr int kSavedShapeResource = 2000;
    static constexpr int kShapeSavedResource = 2003;

    // The note of one of the three resource numbers above.
    explicit NoteDialog(int resource);

    [[nodiscard]] int resource() const { return m_resource; }
    // The settings key this note may switch off; empty for the one that has none.
    [[nodiscard]] const QString& settingsKey() const { return m_key; }
    // Whether the note is to be shown: its key is not 1.
    [[nodiscard]] bool wanted() const;

protected:
    void build() override;
    void command(int id, std::uint32_t code, std::int32_t value) override;

private:
    int m_resource;
    QString m_text;
    QString m_key;
};

// Dialog 1008.
class AboutBox final : public DialogFrame {
public:
    static constexpr int kResource = 1008;
    AboutBox();

protected:
    void build() override;
    void command(int id, std::uint32_t code, std::int32_t value) override;
    void paint(ui::UIPaintDC& dc) override;
};

} // namespace shell
