#pragma once

#include "uikit/UIWindowButton.h"

namespace shapeeditor {

// A tool button of the command panel: a push button that stays drawn pressed while its tool is
// the chosen one.
class ToolButton final : public ui::UIWindowButton {
public:
    ToolButton(int controlId, int stringNumber, QString iconFile);

    void setChosen(bool chosen) { setChecked(chosen); }
    [[nodiscard]] bool chosen() const { return checked(); }

protected:
    void paint(ui::UIPaintDC& dc) override;
};

} // namespace shapeeditor
