#pragma once

#include "CategoryHistory.h"
#include "TemplatePreviews.h"

#include "uikit/UIWindowListBox.h"

#include <functional>
#include <memory>

namespace shell {

// What the templates browser asks of the program around it.
struct TemplatesHooks {
    // Opens a template or project as a new, untitled logo; false when it did not open.
    std::function<bool(const QString& path)> open;
    // The history's back and forward availability changed.
    std::function<void(bool back, bool forward)> navigation;
};

// The templates browser: categories on the left; on the right the chosen category's name in a
// header bar, its previews in a grid and a footer with the count. All previews of a category
// are decoded when it is chosen; a progress bar shows in the header when that takes long.
class TemplatesClient final : public ui::UIWindow {
public:
    static constexpr int kCategoryList = 2000;
    static constexpr int kPreviewGrid = 2001;
    static constexpr int kFirstLoad = 2029;
    static constexpr int kFirstLoadTimer = 1;
    static constexpr int kFirstLoadDelay = 300;
    static constexpr int kProgressAfter = 500; // milliseconds
    static constexpr int kCell = 150;

    TemplatesClient();
    ~TemplatesClient() override;

    // Tells the new hooks the history's state at once.
    void setHooks(TemplatesHooks hooks)
    {
        m_hooks = std::move(hooks);
        navigationChanged();
    }
    [[nodiscard]] const QStringList& categories() const { return m_categories; }
    [[nodiscard]] const CategoryHistory& history() const { return m_history; }
    [[nodiscard]] const std::vector<TemplatePreview>& previews() const { return m_previews; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] QString currentCategory() const { return m_history.current(); }
    [[nodiscard]] QString footerText() const;
    [[nodiscard]] ui::UIWindowListBox& previewGrid() { return *m_grid; }

    // Command 2000: the category joins the history and its previews load.
    void chooseCategory(int index);
    void back();
    void forward();
    void refresh();
    void home();
    // Command 2001: opens the template behind a preview.
    bool activate(int index);

    // The user's own templates, listed after the shipped categories.
    [[nodiscard]] static QString userCategory();
    [[nodiscard]] bool showsUserTemplates() const { return currentCategory() == userCategory(); }
    // Deletes one of the user's templates after asking; false when nothing was deleted.
    bool deleteTemplate(int index);
    // A template was saved into the user's folder: its category shows it at once.
    void userTemplatesChanged();

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    ui::UIResult onTimer(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const QString& category);
    [[nodiscard]] static QString folderOf(const QString& category);
    void navigationChanged();
    [[nodiscard]] QRect headerRect() const;

    std::vector<TemplatePreview> m_previews; // before the grid that draws them
    std::unique_ptr<ui::UIWindowListBox> m_categoryList;
    std::unique_ptr<ui::UIWindowListBox> m_grid;
    TemplatesHooks m_hooks;
    QStringList m_categories;
    CategoryHistory m_history;
    bool m_loaded = false;
    bool m_firstLoad = false;
    int m_progressDone = 0;
    int m_progressTotal = 0;
};

} // namespace shell
