#include "WPSettings.h"

#include "shell/CanvasClient.h"

#include "editor/CanvasMessages.h"
#include "editor/CanvasOperations.h"
#include "editor/CanvasView.h"
#include "editor/SharedBuffers.h"
#include "platform/StringTable.h"

namespace shell {

namespace {

constexpr int kObjectTitle = 1700;
// The other pages in side-bar order, with their captions.
constexpr std::array<std::pair<int, int>, 4> kOtherPages{{{WPSettings::ThreeD, 1752},
                                                          {WPSettings::AutoEffects, 1775},
                                                          {WPSettings::Plugins, 1703},
                                                          {WPSettings::Layers, 1704}}};

} // namespace

WPSettings::WPSettings() : m_sideBar(std::make_unique<ui::UIWindowSideBar>(kSideBar)) {}

WPSettings::~WPSettings() = default;

int WPSettings::objectCaption(int kind)
{
    static constexpr std::array<int, 10> kCaptions{1600, 1601, 1602, 1603, 1604,
                                                   1605, 1608, 1606, 1607, 1609};
    return kind >= 0 && kind < int(kCaptions.size()) ? kCaptions[size_t(kind)] : kObjectTitle;
}

void WPSettings::attach(editor::SharedBuffers& shared, editor::CanvasView& canvas,
                        editor::CanvasOperations* operations)
{
    m_client = std::make_unique<CanvasClient>(canvas);
    m_link.state = &shared.panel;
    m_link.propertyChanged = [client = m_client.get()](int code) {
        return client->propertyChanged(code);
    };
    if (operations) {
        m_link.groupDefault = [operations](int code) {
            return operations->effectGroupDefault(code);
        };
        m_link.resetGroup = [operations](int code) { return operations->resetEffectGroup(code); };
    }
    m_object.attach(&m_link);
    m_colour.attach(&m_link);
    m_effects.attach(&m_link);
    m_plugins.attach(&m_link);
}

ui::UIResult WPSettings::onCreate(const ui::UIMessage&)
{
    if (!m_sideBar->create(this, QString()))
        return -1;
    const StringTable& strings = StringTable::instance();
    bool added = m_sideBar->addPage(Object, strings.text(kObjectTitle), &m_object) &&
                 m_sideBar->addPage(Colour, strings.text(1701), &m_colour) &&
                 m_sideBar->addPage(Effects, strings.text(1702), &m_effects);
    size_t pending = 0;
    for (const auto& [page, caption] : kOtherPages) {
        ui::UIWindowSideBarClient* client =
            page == Plugins ? static_cast<ui::UIWindowSideBarClient*>(&m_plugins)
                            : &m_pending[pending++];
        added = added && m_sideBar->addPage(page, strings.text(caption), client);
    }
    if (!added)
        return -1;
    m_object.setActivationHook([this](int active) { updateCaptions(active != 0); });
    m_sideBar->activatePage(0);
    updateCaptions(m_sideBar->activeIndex() == 0);
    return 0;
}

ui::UIResult WPSettings::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect().adjusted(1, 1, -1, -1);
    m_sideBar->moveWindow(area.x(), area.y(), area.width(), area.height());
    return 0;
}

ui::UIResult WPSettings::onCommand(const ui::UIMessage& m)
{
    if (ui::loWord(m.wParam) == editor::kCanvasOperationMarker)
        selectionChanged(ui::hiWord(m.wParam), std::int32_t(m.lParam));
    return 0;
}

void WPSettings::selectionChanged(int operation, int kind)
{
    if ((operation != kRefresh && operation != kRefreshAndOpen) || kind < 0 || kind > 9)
        return;
    m_kind = kind;
    m_object.refresh(kind);
    m_colour.refresh(kind);
    m_effects.refresh(kind);
    m_plugins.refresh(kind);
    if (operation == kRefreshAndOpen && m_sideBar->exists())
        m_sideBar->activatePage(0);
    updateCaptions(m_sideBar->activeIndex() == 0);
}

void WPSettings::updateCaptions(bool shown)
{
    if (!m_sideBar->exists())
        return;
    (void)m_sideBar->setPageTitle(
        Object, StringTable::instance().text(shown ? objectCaption(m_kind) : kObjectTitle));
}

} // namespace shell
