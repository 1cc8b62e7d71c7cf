/*
 * Routes colour requests to a process-wide installed chooser, or to a modal QColorDialog when none
 * is set; an invalid dialog result means no colour.
 */
#include "UIColourChooser.h"

#include <QColorDialog>

namespace ui {

namespace {

ColourChooser& installed()
{
    static ColourChooser chooser;
    return chooser;
}

} // namespace

std::optional<ColourRef> runColourDialog(QWidget* owner, ColourRef initial)
{
    const QColor chosen = QColorDialog::getColor(toQColor(initial), owner);
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

void setColourChooser(ColourChooser chooser)
{
    installed() = std::move(chooser);
}

std::optional<ColourRef> chooseColour(QWidget* owner, ColourRef initial)
{
    // An empty std::function tests false, so clearing the chooser falls back to the dialog.
    return installed() ? installed()(owner, initial) : runColourDialog(owner, initial);
}

} // namespace ui
