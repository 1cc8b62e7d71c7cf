#pragma once

#include <uikit/UIDialog.h>
#include <uikit/UIStatic.h>
#include <uikit/UIWindowButton.h>

#include <array>
#include <memory>

// Dialog 1002: how often to check. OK and check-now store the chosen period; Cancel stores
// nothing. runModal answers IDOK, IDCANCEL or kCheckNow.
namespace updater {

class ScheduleDialog : public ui::UIDialog {
public:
    static constexpr int kResourceNumber = 1002;
    static constexpr int kWeekly = 100, kMonthly = 101, kNever = 102;
    static constexpr int kCheckNow = 200;

    explicit ScheduleDialog(QString scheduleFile);
    ~ScheduleDialog() override;

    // The radio button that is on: kWeekly, kMonthly or kNever.
    [[nodiscard]] int checkedButton() const;

protected:
    bool prepareClass(ui::UIWindowClass& windowClass) override;
    QSize templateSize() const override { return {340, 170}; }
    ui::UIResult onInitDialog(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;

private:
    void check(int button);
    void storeChosenPeriod();

    QString m_scheduleFile;
    std::unique_ptr<ui::UIStatic> m_title;
    std::array<std::unique_ptr<ui::UIWindowRadio>, 3> m_periods;
    std::array<std::unique_ptr<ui::UIWindowButton>, 3> m_buttons;
};

} // namespace updater
