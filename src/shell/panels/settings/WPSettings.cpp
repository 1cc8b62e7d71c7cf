/*
 * Builds the settings panel as a side bar that hosts seven pages, all wired to the canvas through
 * one shared link of callbacks. attach fills that link from the shared buffers, the canvas view
 * and the optional operations object, then hands the same link to every page. onCreate adds the
 * pages to the side bar. The canvas reports a selection as a command whose low word is the
 * operation marker. selectionChanged stores that kind, refreshes every page and keeps the object
 * page's caption naming the kind while that page is the one shown.
 */
#include "WPSettings.h"

#include "shell/CanvasClient.h"
#include "shell/ShellHelpers.h"

#include "editor/CanvasMessages.h"
#include "editor/CanvasOperations.h"
#include "editor/CanvasView.h"
#include "editor/SharedBuffers.h"
#include "platform/Folders.h"
#include "platform/StringTable.h"

namespace shell {

namespace {

// String id of the object page's plain title; objectCaption also falls back to it for kinds
// outside its table.
constexpr int kObjectTitle = 1700;

} // namespace

WPSettings::WPSettings() : m_sideBar(std::make_unique<ui::UIWindowSideBar>(kSideBar)) {}

WPSettings::~WPSettings() = default;

int WPSettings::objectCaption(int kind)
{
    // Indexed by selection kind 0-9, and not in numeric order: kind 6 gives 1608 and kind 7 gives
    // 1606.
    static constexpr std::array<int, 10> kCaptions{1600, 1601, 1602, 1603, 1604,
                                                   1605, 1608, 1606, 1607, 1609};
    // A kind of -1 or 10, for instance, gets the plain title 1700.
    return kind >= 0 && kind < int(kCaptions.size()) ? kCaptions[size_t(kind)] : kObjectTitle;
}

void WPSettings::attach(editor::SharedBuffers& shared, editor::CanvasView& canvas,
                        editor::CanvasOperations* operations)
{
    // The property-changed callback captures the raw client pointer. Both are panel members, and a
    // second attach replaces them together, so the pointer never outlives its client.
    m_client = std::make_unique<CanvasClient>(canvas);
    m_link.state = &shared.panel;
    m_link.propertyChanged = [client = m_client.get()](int code) {
        return client->propertyChanged(code);
    };
    // Without an operations object the five operation callbacks are left as they were, empty on a
    // first attach; the auto-effects page tests its callbacks before calling them.
    if (operations) {
        m_link.groupDefault = [operations](int code) {
            return operations->effectGroupDefault(code);
        };
        m_link.resetGroup = [operations](int code) { return operations->resetEffectGroup(code); };
        m_link.autoEffectAvailable = [operations](int type) {
            return operations->autoEffectAvailable(type);
        };
        m_link.applyAutoEffect = [operations](int type) {
            return operations->applyAutoEffect(type);
        };
        m_link.layerOperation = [operations](int code, int index) {
            return operations->layerOperation(code, index);
        };
    }
    // The canvas is captured by reference, so it must outlive the link. Rows are rebuilt on every
    // call, one per document object in list order, with each nonzero flag turned into true.
    m_link.layers = [&canvas] {
        const ObjectList& objects = canvas.document().objects;
        std::vector<settings::LayerRow> rows;
        rows.reserve(size_t(objects.count()));
        for (int i = 0; i < objects.count(); ++i) {
            const ObjectProperties& p = objects.at(i)->properties();
            rows.push_back({objects.at(i)->name(), p.selected != 0, p.hidden != 0, p.locked != 0});
        }
        return rows;
    };
    m_link.editCommand = [&canvas](int command) { return canvas.editCommand(command); };
    // A command with a negative availability index counts as unavailable; any other command is
    // decided by its entry in the canvas's table.
    m_link.commandAvailable = [&canvas](int command) {
        const int index = editor::availabilityIndex(command);
        return index >= 0 && canvas.availabilityTable()[size_t(index)] != 0;
    };
    m_link.choosePicture = [this] {
        return openFilePicker(this, pictureFileFilter(), platform::picturesFolder());
    };
    // Every page gets a pointer to the same link, which lives in the panel; the pages are members,
    // so the pointer stays valid for their lifetime.
    for (settings::SettingsPage* page : pages())
        page->attach(&m_link);
}

ui::UIResult WPSettings::onCreate(const ui::UIMessage&)
{
    // A failure to create the side bar, or to add any page, returns -1 and fails the panel's
    // creation. The && chain stops at the first page that fails to add.
    if (!m_sideBar->create(this, QString()))
        return -1;
    const StringTable& strings = StringTable::instance();
    const bool added = m_sideBar->addPage(Object, strings.text(kObjectTitle), &m_object) &&
                       m_sideBar->addPage(Colour, strings.text(1701), &m_colour) &&
                       m_sideBar->addPage(Effects, strings.text(1702), &m_effects) &&
                       m_sideBar->addPage(ThreeD, strings.text(1752), &m_threeD) &&
                       m_sideBar->addPage(AutoEffects, strings.text(1775), &m_autoEffects) &&
                       m_sideBar->addPage(Plugins, strings.text(1703), &m_plugins) &&
                       m_sideBar->addPage(Layers, strings.text(1704), &m_layers);
    if (!added)
        return -1;
    // The object page's caption is recomputed each time that page is activated or deactivated.
    m_object.setActivationHook([this](int active) { updateCaptions(active != 0); });
    m_sideBar->activatePage(0);
    // The caption follows whichever page the side bar reports as active, not just the page that
    // was asked for.
    updateCaptions(m_sideBar->activeIndex() == 0);
    return 0;
}

ui::UIResult WPSettings::onSize(const ui::UIMessage&)
{
    // The side bar fills the client area, inset by one pixel on each side.
    const QRect area = clientRect().adjusted(1, 1, -1, -1);
    m_sideBar->moveWindow(area.x(), area.y(), area.width(), area.height());
    return 0;
}

ui::UIResult WPSettings::onCommand(const ui::UIMessage& m)
{
    // The high word carries the operation. lParam is read as a signed 32-bit kind, so a negative
    // kind stays negative and is rejected.
    if (ui::loWord(m.wParam) == editor::kCanvasOperationMarker)
        selectionChanged(ui::hiWord(m.wParam), std::int32_t(m.lParam));
    return 0;
}

void WPSettings::selectionChanged(int operation, int kind)
{
    // For example, operation 15 with kind 3 refreshes every page, while operation 15 with kind 10
    // returns early and leaves m_kind unchanged.
    if ((operation != kRefresh && operation != kRefreshAndOpen) || kind < 0 || kind > 9)
        return;
    m_kind = kind;
    for (settings::SettingsPage* page : pages())
        page->refresh(kind);
    // A selection can arrive before the side bar's window exists. The pages are still refreshed,
    // but no page is opened.
    if (operation == kRefreshAndOpen && m_sideBar->exists())
        m_sideBar->activatePage(0);
    updateCaptions(m_sideBar->activeIndex() == 0);
}

std::array<settings::SettingsPage*, 7> WPSettings::pages()
{
    return {&m_object, &m_colour, &m_effects, &m_threeD, &m_autoEffects, &m_plugins, &m_layers};
}

void WPSettings::updateCaptions(bool shown)
{
    // Before the side bar is created there is no page title to set.
    if (!m_sideBar->exists())
        return;
    (void)m_sideBar->setPageTitle(
        Object, StringTable::instance().text(shown ? objectCaption(m_kind) : kObjectTitle));
}

} // namespace shell
