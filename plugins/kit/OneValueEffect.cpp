/*
 * Implements the two plug-in calls for an effect driven by one whole number in a range. configure
 * shows a modal dialog with a slider, a spin box and a live preview, and hands back the chosen
 * value as a settings block. render checks a stored block and applies the effect to the picture in
 * place. The block is a Settings record holding the effect's tag and the value. storedValue reads
 * it for both paths and accepts it only with enough length, the matching tag and a value from
 * minimum to maximum. The dialog needs a running QApplication; render does not.
 */
#include "OneValueEffect.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <cstring>
#include <optional>

namespace qzkit {

namespace {

constexpr int kPreviewSize = 180;

std::optional<int> storedValue(const OneValueEffect& effect, const void* settings, int32_t length)
{
    if (!settings || length < int32_t(sizeof(Settings)))
        return std::nullopt;
    Settings stored;
    // Copied out because the block has no alignment guarantee; any bytes beyond the record are
    // ignored.
    std::memcpy(&stored, settings, sizeof stored);
    if (std::memcmp(stored.tag, effect.tag, sizeof stored.tag) != 0 ||
        stored.value < effect.minimum || stored.value > effect.maximum)
        return std::nullopt;
    return stored.value;
}

bool usable(const QZ_Picture* picture)
{
    // A width of 100 needs a stride of at least 400; pixels may be null only when a side is 0.
    return picture && picture->width >= 0 && picture->height >= 0 &&
           picture->stride >= 4 * picture->width &&
           (picture->pixels || picture->width == 0 || picture->height == 0);
}

// The picture with the effect at that value, scaled into the preview square over a chequer
// board, so that transparency shows.
QPixmap preview(const OneValueEffect& effect, const QZ_Picture& picture, int value)
{
    QPixmap shown(kPreviewSize, kPreviewSize);
    QPainter painter(&shown);
    for (int y = 0; y < kPreviewSize; y += 10)
        for (int x = 0; x < kPreviewSize; x += 10)
            painter.fillRect(x, y, 10, 10, ((x + y) / 10) % 2 ? QColor(204, 204, 204) : Qt::white);
    if (picture.width == 0 || picture.height == 0)
        return shown;
    // A deep copy, so the effect writes into the copy and never into the caller's picture.
    QImage copy =
        QImage(picture.pixels, picture.width, picture.height, picture.stride, QImage::Format_ARGB32)
            .copy();
    const QZ_Picture target{copy.width(), copy.height(), int32_t(copy.bytesPerLine()), copy.bits()};
    effect.apply(target, value);
    const QImage scaled =
        copy.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centred: a 400 x 200 picture scales to 180 x 90 and is drawn at (0, 45).
    painter.drawImage((kPreviewSize - scaled.width()) / 2, (kPreviewSize - scaled.height()) / 2,
                      scaled);
    return shown;
}

enum class Choice { Apply, Remove, Cancel };

Choice runDialog(const OneValueEffect& effect, QWidget* parent, const QZ_Picture& picture,
                 bool existing, int& value)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(effect.title));
    dialog.setModal(true);
    auto* shown = new QLabel(&dialog);
    shown->setFixedSize(kPreviewSize, kPreviewSize);
    auto* slider = new QSlider(Qt::Horizontal, &dialog);
    auto* number = new QSpinBox(&dialog);
    slider->setRange(effect.minimum, effect.maximum);
    number->setRange(effect.minimum, effect.maximum);
    slider->setValue(value);
    number->setValue(value);
    shown->setPixmap(preview(effect, picture, value));
    // The two controls follow each other, and setValue with an unchanged value emits nothing, so
    // the pair does not loop. Only the slider redraws the preview; spin box changes reach it
    // through the slider.
    QObject::connect(slider, &QSlider::valueChanged, number, &QSpinBox::setValue);
    QObject::connect(number, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    QObject::connect(slider, &QSlider::valueChanged, shown, [&, shown](int chosen) {
        shown->setPixmap(preview(effect, picture, chosen));
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Stays Cancel unless Ok or Remove sets it. Both of those accept the dialog, so exec's result
    // alone cannot tell them apart.
    Choice choice = Choice::Cancel;
    if (existing) {
        QPushButton* remove =
            buttons->addButton(QStringLiteral("Remove effect"), QDialogButtonBox::DestructiveRole);
        QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
            choice = Choice::Remove;
            dialog.accept();
        });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        choice = Choice::Apply;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QGridLayout(&dialog);
    layout->addWidget(shown, 0, 0, 1, 3, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QString::fromUtf8(effect.label), &dialog), 1, 0);
    layout->addWidget(slider, 1, 1);
    layout->addWidget(number, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 3);
    if (dialog.exec() != QDialog::Accepted)
        return Choice::Cancel;
    // value is written back only when the dialog was accepted.
    value = slider->value();
    return choice;
}

} // namespace

int32_t configure(const OneValueEffect& effect, QZ_Window owner, const QZ_Picture* picture,
                  void** settings, int32_t* length)
{
    // Dialogs need the widget application of the program around us.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !settings || !length ||
        !usable(picture))
        return QZ_CANCEL;
    // A null block means the object has no settings of this plug-in yet.
    const bool existing = *settings != nullptr;
    int value = effect.initial;
    if (existing) {
        // A block of another version starts again from the initial value when ours fits in
        // its place; one too short for ours can only be taken off.
        if (*length < int32_t(sizeof(Settings)))
            return QZ_REMOVE;
        value = storedValue(effect, *settings, *length).value_or(effect.initial);
    }
    // An owner of 0 gives a dialog with no parent.
    QWidget* parent = owner ? QWidget::find(WId(owner)) : nullptr;
    switch (runDialog(effect, parent, *picture, existing, value)) {
    case Choice::Cancel:
        return QZ_CANCEL;
    case Choice::Remove:
        return QZ_REMOVE;
    case Choice::Apply:
        break;
    }
    Settings chosen;
    std::memcpy(chosen.tag, effect.tag, sizeof chosen.tag);
    chosen.value = value;
    if (existing) {
        // Written in place over the existing block, whose length was checked above to be at least
        // the record's.
        std::memcpy(*settings, &chosen, sizeof chosen);
    } else {
        // The program copies it before it calls us again.
        static Settings handedOut;
        // Static, since the handed-out block stays this library's own; it is refilled on every new
        // application.
        handedOut = chosen;
        *settings = &handedOut;
        *length = int32_t(sizeof handedOut);
    }
    return QZ_APPLY;
}

int32_t render(const OneValueEffect& effect, const QZ_Picture* picture, const void* settings,
               int32_t length)
{
    const std::optional<int> value = storedValue(effect, settings, length);
    if (!value)
        return 1;
    if (!usable(picture))
        return 2;
    // An empty picture succeeds with nothing drawn.
    if (picture->width > 0 && picture->height > 0)
        effect.apply(*picture, *value);
    return 0;
}

} // namespace qzkit
