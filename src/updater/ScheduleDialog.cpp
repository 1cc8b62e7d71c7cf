/*
 * Builds the schedule dialog's controls when it initialises and turns on the radio button that
 * matches the period stored in the schedule file. On OK or check-now, it writes the chosen period
 * back and then ends with that command's id. The radios are kept exclusive by check(), not by the
 * controls themselves. Cancel goes to the base handler without storing anything.
 */
#include "ScheduleDialog.h"

#include "Messages.h"
#include "ScheduleFile.h"

namespace updater {

namespace {

constexpr ui::ColourRef kText = ui::rgb(0, 0, 0);
constexpr ui::ColourRef kDisabledText = ui::rgb(128, 128, 128);

} // namespace

ScheduleDialog::ScheduleDialog(QString scheduleFile) : m_scheduleFile(std::move(scheduleFile))
{
    setWindowText(message(kCaption));
}

ScheduleDialog::~ScheduleDialog() = default;

bool ScheduleDialog::prepareClass(ui::UIWindowClass& windowClass)
{
    windowClass.background = QColor(240, 240, 240);
    return UIDialog::prepareClass(windowClass);
}

ui::UIResult ScheduleDialog::onInitDialog(const ui::UIMessage&)
{
    // The window exists now: its title bar takes the caption, not the program's name.
    setWindowText(message(kCaption));
    // The title gets control id 0. A control whose creation fails is kept unplaced, so its pointer
    // is never null.
    m_title = std::make_unique<ui::UIStatic>(0, message(kScheduleTitle), kText, kDisabledText);
    if (m_title->create(this, QString()))
        m_title->moveWindow(16, 10, 300, 20);

    const int labels[] = {kWeeklyLabel, kMonthlyLabel, kNeverLabel};
    for (int i = 0; i < 3; ++i) {
        // Ids follow kWeekly, kMonthly, kNever in the same order as the labels. The radios stack
        // 24 pixels apart from y 36.
        m_periods[size_t(i)] = std::make_unique<ui::UIWindowRadio>(kWeekly + i, message(labels[i]));
        if (m_periods[size_t(i)]->create(this, QString()))
            m_periods[size_t(i)]->moveWindow(24, 36 + 24 * i, 290, 20);
    }
    const std::pair<int, int> buttons[] = {
        {kCheckNow, kCheckNowCaption}, {ui::IDOK, kOkCaption}, {ui::IDCANCEL, kCancelCaption}};
    // Buttons sit side by side at x 16, 122 and 228, each 96 pixels wide.
    for (int i = 0; i < 3; ++i) {
        auto& button = m_buttons[size_t(i)];
        button = std::make_unique<ui::UIWindowButton>(buttons[i].first,
                                                      ui::ButtonText{message(buttons[i].second)});
        if (button->create(this, QString()))
            button->moveWindow(16 + 106 * i, 126, 96, 26);
    }

    // A stored 1 or 2 picks its radio, and any other value picks Never. A missing period reads as
    // weekly through readPeriod.
    switch (readPeriod(m_scheduleFile)) {
    case int(Period::Weekly):
        check(kWeekly);
        break;
    case int(Period::Monthly):
        check(kMonthly);
        break;
    default:
        check(kNever);
        break;
    }
    return 1;
}

void ScheduleDialog::check(int button)
{
    // Turns on the radio with this id and turns every other one off. An id that matches none
    // leaves all of them off.
    for (auto& period : m_periods)
        period->setChecked(period->controlId() == button);
}

int ScheduleDialog::checkedButton() const
{
    for (const auto& period : m_periods)
        if (period && period->checked())
            return period->controlId();
    // With none on, weekly is assumed, as readPeriod assumes for a missing period.
    return kWeekly;
}

void ScheduleDialog::storeChosenPeriod()
{
    // A period that cannot be stored leaves the old one; the dialog still does what was asked.
    (void)writePeriod(m_scheduleFile, checkedButton() - kWeekly + 1);
}

ui::UIResult ScheduleDialog::onCommand(const ui::UIMessage& m)
{
    // The control id is in the low word of wParam.
    const int id = ui::loWord(m.wParam);
    switch (id) {
    case kWeekly:
    case kMonthly:
    case kNever:
        // Radio buttons: a click always leaves the clicked one on, and only it.
        check(id);
        return 0;
    case ui::IDOK:
    case kCheckNow:
        // Stored before the dialog ends, as period = id − kWeekly + 1. kMonthly (101) stores 2.
        storeChosenPeriod();
        endDialog(id);
        return 0;
    default:
        return UIDialog::onCommand(m);
    }
}

} // namespace updater
