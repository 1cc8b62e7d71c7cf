/*
 * Implements a label control that doubles as a separator, and a container whose number is kept in
 * a process-wide set. A label keeps at most 1020 characters and draws them with its font and
 * format in the enabled or disabled colour; a separator draws two lines. A panel given 0 takes a
 * free number from a shared counter and returns it on destruction.
 */
#include "UIStatic.h"

#include <platform/StringTable.h>

#include <algorithm>
#include <set>

namespace ui {

UIStatic::UIStatic(int controlId, QString text, ColourRef colour, ColourRef disabledColour,
                   FontSpec font, unsigned format, int stringNumber)
    : UIControl(controlId, "UIStatic"), m_label(text.left(1020)), m_stringNumber(stringNumber),
      m_colour(colour), m_disabledColour(disabledColour), m_font(makeFont(font)), m_format(format)
{
    setBackgroundMode(true);
}

// No font is set here, so isSeparator() is true and paint draws lines.
UIStatic::UIStatic(int controlId, ColourRef firstLine, ColourRef secondLine)
    : UIControl(controlId, "UIStatic"), m_colour(firstLine), m_disabledColour(secondLine)
{
    setBackgroundMode(true);
}

UIResult UIStatic::onCreate(const UIMessage&)
{
    // Only at creation: a string number replaces whatever text the constructor was given.
    if (m_stringNumber)
        m_label = StringTable::instance().text(m_stringNumber).left(1020);
    return 0;
}

void UIStatic::setText(const QString& text)
{
    m_label = text.left(1020);
    refresh();
}

void UIStatic::paint(UIPaintDC& dc)
{
    const QRect r = clientRect();
    if (isSeparator()) {
        // E.g. a height of 20 puts the first line at y 10 and the second at y 11.
        const int y = r.height() / 2;
        dc.line(0, y, r.width(), y, m_colour);
        dc.line(0, y + 1, r.width(), y + 1, m_disabledColour);
        return;
    }
    dc.selectFont(*m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(isEnabled() ? m_colour : m_disabledColour);
    dc.drawText(m_label, r, m_format);
}

namespace {

// The numbers of the panels that exist, and the counter new panels are numbered from.
struct PanelRegistry {
    std::set<int> ids;
    int counter = 0;
};

PanelRegistry& panels()
{
    static PanelRegistry registry;
    return registry;
}

} // namespace

UIWindowPanel::UIWindowPanel(int controlId) : UIControl(controlId, "UIWindowPanel", CS_SAVEBITS)
{
    PanelRegistry& registry = panels();
    // At the limit the panel stays unregistered and keeps the id it was given, even 0.
    if (int(registry.ids.size()) >= kMaximumPanels)
        return;
    if (controlId == 0) {
        // The counter can meet a number given explicitly; skip to a free one.
        do
            ++registry.counter;
        while (registry.ids.count(registry.counter));
        setControlId(registry.counter);
    }
    // insert fails for an explicit number already in the set; m_registered is then false and the
    // destructor leaves the set alone.
    m_registered = registry.ids.insert(this->controlId()).second;
}

UIWindowPanel::~UIWindowPanel()
{
    if (!m_registered)
        return;
    PanelRegistry& registry = panels();
    registry.ids.erase(controlId());
    // The counter drops back to the highest remaining number, so freed numbers above it are handed
    // out again, e.g. ids {1,2,3}, destroying 3 leaves counter 2.
    registry.counter = registry.ids.empty() ? 0 : *registry.ids.rbegin();
}

int UIWindowPanel::panelCount()
{
    return int(panels().ids.size());
}

int UIWindowPanel::nextPanelNumber()
{
    // The same search the constructor does, without moving the counter or checking the limit.
    int next = panels().counter + 1;
    while (panels().ids.count(next))
        ++next;
    return next;
}

} // namespace ui
