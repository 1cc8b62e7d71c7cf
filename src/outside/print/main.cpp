// emblemist-print: prints the picture named on the command line through the system's printing.
//
//   emblemist-print [--fit | --actual] FILE.png           print dialog, then the chosen printer
//   emblemist-print --pdf OUT.pdf [--fit | --actual] FILE  into a PDF file, without a dialog
//   --title NAME  names the job (and the PDF's title); a print into a file proposes NAME.pdf in
//                 the current folder. Without it the picture's own name is used.

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

#include <cstdio>

namespace {

enum class Scaling { ActualSize, FitToPage };

// Pictures that record no resolution print at this one.
constexpr double kDefaultDpi = 72.0;

struct Options {
    QString picture;
    QString pdf;
    QString title;
    Scaling scaling = Scaling::ActualSize;
};

int fail(const QString& what)
{
    std::fprintf(stderr, "emblemist-print: %s\n", qPrintable(what));
    return 1;
}

std::optional<Options> parse(const QStringList& args)
{
    Options options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--pdf") && i + 1 < args.size())
            options.pdf = args[++i];
        else if (arg == QLatin1String("--title") && i + 1 < args.size())
            options.title = args[++i];
        else if (arg == QLatin1String("--fit"))
            options.scaling = Scaling::FitToPage;
        else if (arg == QLatin1String("--actual"))
            options.scaling = Scaling::ActualSize;
        else if (!arg.startsWith(QLatin1String("--")) && options.picture.isEmpty())
            options.picture = arg;
        else
            return std::nullopt;
    }
    if (options.picture.isEmpty())
        return std::nullopt;
    return options;
}

// Qt's dialog proposes the document name for a print into a file, with what follows its last
// dot replaced by "pdf": a title with a dot of its own gets an extension to lose.
QString documentName(const Options& options)
{
    if (options.title.isEmpty())
        return QFileInfo(options.picture).fileName();
    return options.title.contains(u'.') ? options.title + QStringLiteral(".pdf") : options.title;
}

double dotsPerInch(int dotsPerMetre)
{
    return dotsPerMetre > 0 ? dotsPerMetre * 0.0254 : kDefaultDpi;
}

// Where the picture goes in the printable area (device pixels, origin at its top-left): its
// physical size, or as large as fits keeping its shape; centred either way. An actual-size
// picture larger than the area is cut at the area's edges.
QRectF placement(const QImage& picture, const QRectF& area, double deviceDpi, Scaling scaling)
{
    QSizeF size(picture.width() / dotsPerInch(picture.dotsPerMeterX()) * deviceDpi,
                picture.height() / dotsPerInch(picture.dotsPerMeterY()) * deviceDpi);
    if (scaling == Scaling::FitToPage)
        size.scale(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

bool print(QPrinter& printer, const QImage& picture, Scaling scaling)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placement(picture, area, printer.resolution(), scaling), picture);
    return painter.end();
}

// The print dialog's extra page: how large the picture is printed.
class ScalingPage : public QWidget {
public:
    explicit ScalingPage(Scaling scaling)
    {
        setWindowTitle(QStringLiteral("Picture size"));
        auto* layout = new QVBoxLayout(this);
        m_actual = new QRadioButton(QStringLiteral("&Actual size"), this);
        auto* fit = new QRadioButton(QStringLiteral("&Fit to page"), this);
        layout->addWidget(m_actual);
        layout->addWidget(fit);
        layout->addStretch();
        (scaling == Scaling::ActualSize ? m_actual : fit)->setChecked(true);
    }
    Scaling scaling() const
    {
        return m_actual->isChecked() ? Scaling::ActualSize : Scaling::FitToPage;
    }

private:
    QRadioButton* m_actual;
};

} // namespace

int main(int argc, char** argv)
{
    // Printing into a file needs no screen.
    bool toFile = false;
    for (int i = 1; i < argc; ++i)
        toFile = toFile || qstrcmp(argv[i], "--pdf") == 0;
    if (toFile && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Emblemist"));
    const auto options = parse(app.arguments().mid(1));
    if (!options) {
        std::fputs("usage: emblemist-print [--pdf OUT.pdf] [--title NAME] [--fit | --actual] "
                   "FILE.png\n",
                   stderr);
        return 2;
    }
    QImageReader reader(options->picture);
    const QImage picture = reader.read();
    if (picture.isNull())
        return fail(options->picture + QStringLiteral(": ") + reader.errorString());

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName(*options));
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    Scaling scaling = options->scaling;
    if (!options->pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options->pdf);
    } else {
        QPrintDialog dialog(&printer);
        auto* page = new ScalingPage(scaling);
        dialog.setOptionTabs({page});
        if (dialog.exec() != QDialog::Accepted)
            return 0; // the user changed their mind
        scaling = page->scaling();
    }
    if (!print(printer, picture, scaling))
        return fail(QStringLiteral("cannot print ") + options->picture);
    return 0;
}
