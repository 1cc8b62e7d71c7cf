/*
 * Builds a PDF in memory with PoDoFo. The add methods register pictures, alpha states, shadings,
 * soft masks and a registration colour in one resource dictionary, shared by every page. They
 * return the name a ContentStream uses to refer to each one. Every building step runs through
 * guarded, which turns a library exception into a kept message. After that, later guarded steps do
 * nothing and return an empty name, and save reports the message instead of file bytes. Pictures
 * and alpha states are cached, so repeats share one object. setPdfX4 must come before any picture
 * is added.
 */
#include "PdfFile.h"

#include <podofo/podofo.h>

#include <QUuid>

#include <cstdlib>
#include <map>

namespace exporting::pdf {

using namespace PoDoFo;

// Keeps the PoDoFo types out of the header.
struct PdfFile::Objects {
    PdfMemDocument document;
    // One dictionary serves every page; soft masks get their own (see addSoftMask).
    PdfObject* resources = nullptr;
    // Names of registered shadings mapped to their objects, so that a soft mask can list them
    // among its own resources.
    std::map<QByteArray, PdfReference> shadings;
};

namespace {

PdfName pdfName(const QByteArray& name)
{
    return PdfName(name.toStdString());
}

PdfArray numbers(std::initializer_list<double> values)
{
    PdfArray array;
    for (double v : values)
        array.push_back(PdfObject(v));
    return array;
}

PdfArray numbers(const std::vector<double>& values)
{
    PdfArray array;
    for (double v : values)
        array.push_back(PdfObject(v));
    return array;
}

// Adds `name` -> `reference` to the resource category `kind` (XObject, Shading, ExtGState).
void addResource(PdfObject& resources, const char* kind, const QByteArray& name,
                 const PdfReference& reference)
{
    PdfDictionary& dictionary = resources.GetDictionary();
    // The category's dictionary is created the first time a resource of that kind is added.
    if (!dictionary.HasKey(kind))
        dictionary.AddKey(kind, PdfDictionary());
    dictionary.GetKey(kind)->GetDictionary().AddKey(pdfName(name), reference);
}

// The ramp over [0, 1]: linear pieces between neighbouring stops, stitched.
PdfDictionary rampFunction(const std::vector<RampStop>& stops)
{
    const auto piece = [](const RampStop& from, const RampStop& to) {
        // Type 2 with N = 1 is a straight interpolation from C0 at 0 to C1 at 1.
        PdfDictionary function;
        function.AddKey("FunctionType", pdf_int64(2));
        function.AddKey("Domain", numbers({0, 1}));
        function.AddKey("C0", numbers(from.components));
        function.AddKey("C1", numbers(to.components));
        function.AddKey("N", 1.0);
        return function;
    };
    PdfArray pieces;
    PdfArray bounds;
    PdfArray encode;
    // Stops at 0, 0.5, 0.5 and 1 give a piece over [0, 0.5], skip the empty one and give a piece
    // over [0.5, 1], with bounds [0.5]. Each piece's Encode of 0 1 maps its part of the domain
    // onto its own 0..1. A bound is the start offset of each piece after the first.
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        // A stop on the offset of the next is a hard edge: the piece between them is empty.
        if (stops[i + 1].offset <= stops[i].offset)
            continue;
        if (!pieces.empty())
            bounds.push_back(PdfObject(stops[i].offset));
        pieces.push_back(piece(stops[i], stops[i + 1]));
        encode.push_back(PdfObject(0.0));
        encode.push_back(PdfObject(1.0));
    }
    // When no piece has width (one stop, or all stops on one offset), the function is constant at
    // the first stop's colour. The stops must not be empty; addShading asserts that.
    if (pieces.empty())
        return piece(stops.front(), stops.front());
    if (pieces.size() == 1)
        return pieces.front().GetDictionary();
    PdfDictionary stitched;
    stitched.AddKey("FunctionType", pdf_int64(3));
    stitched.AddKey("Domain", numbers({0, 1}));
    stitched.AddKey("Functions", pieces);
    stitched.AddKey("Bounds", bounds);
    stitched.AddKey("Encode", encode);
    return stitched;
}

bool opaque(const QImage& picture)
{
    // A picture without an alpha channel needs no mask. Otherwise the scan stops at the first
    // pixel that is not fully opaque.
    if (!picture.hasAlphaChannel())
        return true;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

QByteArray alphaSamples(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // One alpha byte a pixel, in the same row order as the colour samples, so it can serve as a
    // DeviceGray soft mask of the same size.
    QByteArray samples(qsizetype(argb.width()) * argb.height(), Qt::Uninitialized);
    char* out = samples.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            *out++ = char(qAlpha(line[x]));
    }
    return samples;
}

PdfObject* imageObject(PdfVecObjects& objects, const QImage& picture, const PdfName& colourSpace,
                       const QByteArray& samples, bool smooth)
{
    // The samples must hold width × height × components bytes for the colour space given, at 8
    // bits each.
    PdfObject* image = objects.CreateObject("XObject");
    PdfDictionary& dictionary = image->GetDictionary();
    dictionary.AddKey("Subtype", PdfName("Image"));
    dictionary.AddKey("Width", pdf_int64(picture.width()));
    dictionary.AddKey("Height", pdf_int64(picture.height()));
    dictionary.AddKey("ColorSpace", colourSpace);
    dictionary.AddKey("BitsPerComponent", pdf_int64(8));
    // Smooth like the engine's drawing when the page is shown larger than the picture.
    if (smooth)
        dictionary.AddKey("Interpolate", true);
    image->GetStream()->Set(samples.constData(), samples.size()); // Flate-compressed
    return image;
}

} // namespace

PdfFile::PdfFile(std::unique_ptr<ColourSpace> colours)
    : m_colours(std::move(colours)), m_objects(std::make_unique<Objects>())
{
    // A failure here is kept in m_failure, so every later guarded step is skipped and save fails.
    try {
        // Soft masks and constant alpha need PDF 1.4.
        m_objects->document.SetPdfVersion(ePdfVersion_1_4);
        m_objects->document.GetInfo()->SetCreator(PdfString("Emblemist"));
        m_objects->document.GetInfo()->SetProducer(PdfString("Emblemist"));
        // The resource dictionary is made an object of its own, so each page can refer to the same
        // one.
        m_objects->resources = m_objects->document.GetObjects().CreateObject(PdfDictionary());
    } catch (const PdfError& error) {
        m_failure = QString::fromUtf8(PdfError::ErrorMessage(error.GetError()));
    }
}

PdfFile::~PdfFile() = default;

// Runs one step of building the file unless an earlier one failed; a failure of the library
// is kept for save().
template <typename Make> QByteArray PdfFile::guarded(Make make)
{
    // After the first failure every step returns an empty name, which callers can tell from a real
    // one.
    if (!m_failure.isEmpty())
        return {};
    try {
        return make();
    } catch (const PdfError& error) {
        m_failure = QString::fromUtf8(PdfError::ErrorMessage(error.GetError()));
        // Some errors have no message text, and their name is used instead.
        if (m_failure.isEmpty())
            m_failure = QString::fromUtf8(PdfError::ErrorName(error.GetError()));
    } catch (const std::bad_alloc&) {
        m_failure = QStringLiteral("not enough memory for the PDF");
    }
    return {};
}

QByteArray PdfFile::addPicture(const QImage& picture)
{
    // Looked up by QImage::cacheKey, so the same image, or a copy sharing its data, is embedded
    // only once; changing an image changes its key.
    if (const auto known = m_pictures.constFind(picture.cacheKey()); known != m_pictures.cend())
        return *known;
    return guarded([&] {
        PdfVecObjects& objects = m_objects->document.GetObjects();
        PdfObject* image = imageObject(objects, picture, pdfName(m_colours->name()),
                                       m_colours->convert(picture), m_smoothPictures);
        // Only a picture with at least one pixel that is not fully opaque gets an SMask; an alpha
        // channel that is all 255 adds none.
        if (!opaque(picture)) {
            PdfObject* mask = imageObject(objects, picture, PdfName("DeviceGray"),
                                          alphaSamples(picture), m_smoothPictures);
            image->GetDictionary().AddKey("SMask", mask->Reference());
        }
        // One counter serves every kind, so names never clash across kinds: Im1, then GS2, then
        // Sh3.
        const QByteArray name = "Im" + QByteArray::number(++m_names);
        addResource(*m_objects->resources, "XObject", name, image->Reference());
        m_pictures.insert(picture.cacheKey(), name);
        return name;
    });
}

QByteArray PdfFile::addAlpha(const char* key, double alpha)
{
    // Alpha in steps the eye cannot tell apart, so equal alphas share one state.
    const QByteArray value = QByteArray::number(qBound(0.0, alpha, 1.0), 'f', 3);
    const QByteArray cacheKey = key + value;
    if (const auto known = m_alphas.constFind(cacheKey); known != m_alphas.cend())
        return *known;
    return guarded([&] {
        PdfObject* state = m_objects->document.GetObjects().CreateObject("ExtGState");
        // The state stores the rounded value, so every alpha that shares the state draws the same.
        state->GetDictionary().AddKey(key, value.toDouble());
        const QByteArray name = "GS" + QByteArray::number(++m_names);
        addResource(*m_objects->resources, "ExtGState", name, state->Reference());
        m_alphas.insert(cacheKey, name);
        return name;
    });
}

QByteArray PdfFile::addFillAlpha(double alpha)
{
    return addAlpha("ca", alpha);
}

QByteArray PdfFile::addStrokeAlpha(double alpha)
{
    return addAlpha("CA", alpha);
}

QByteArray PdfFile::addShading(const Shading& shading)
{
    Q_ASSERT(!shading.stops.empty() && shading.periods > 0);
    return guarded([&] {
        PdfVecObjects& objects = m_objects->document.GetObjects();
        const int first = shading.firstPeriod;
        // The domain counts periods: firstPeriod -1 with 3 periods gives [-1, 2].
        const int last = first + shading.periods;
        PdfObject* object = objects.CreateObject(PdfDictionary());
        PdfDictionary& dictionary = object->GetDictionary();
        // Type 2 is axial and takes x0 y0 x1 y1; type 3 is radial and takes x0 y0 r0 x1 y1 r1.
        dictionary.AddKey("ShadingType", pdf_int64(shading.kind == Shading::Kind::Axial ? 2 : 3));
        // A grey shading is written in DeviceGray, so its stops need one component each.
        dictionary.AddKey("ColorSpace",
                          shading.grey ? PdfName("DeviceGray") : pdfName(m_colours->name()));
        const auto& c = shading.coords;
        dictionary.AddKey("Coords", shading.kind == Shading::Kind::Axial
                                        ? numbers({c[0], c[1], c[2], c[3]})
                                        : numbers({c[0], c[1], c[2], c[3], c[4], c[5]}));
        dictionary.AddKey("Domain", numbers({double(first), double(last)}));
        PdfArray extend;
        // Extending both ends keeps the end colours going beyond the coordinates.
        extend.push_back(PdfObject(true));
        extend.push_back(PdfObject(true));
        dictionary.AddKey("Extend", extend);
        const PdfDictionary ramp = rampFunction(shading.stops);
        // A single period from 0 to 1 takes the ramp as it stands.
        if (first == 0 && last == 1) {
            dictionary.AddKey("Function", ramp);
        } else {
            // A shading cannot mirror its ramp: every period names the one ramp, encoded
            // forwards or backwards.
            const PdfReference rampObject = objects.CreateObject(ramp)->Reference();
            PdfArray functions;
            PdfArray bounds;
            PdfArray encode;
            // Odd periods run the ramp backwards. With domain [-1, 2], period -1 is encoded 1 0,
            // period 0 is 0 1 and period 1 is 1 0, with bounds 0 and 1.
            for (int period = first; period < last; ++period) {
                functions.push_back(rampObject);
                if (period > first)
                    bounds.push_back(PdfObject(double(period)));
                const bool mirrored = period % 2 != 0;
                encode.push_back(PdfObject(mirrored ? 1.0 : 0.0));
                encode.push_back(PdfObject(mirrored ? 0.0 : 1.0));
            }
            PdfDictionary repeated;
            repeated.AddKey("FunctionType", pdf_int64(3));
            repeated.AddKey("Domain", numbers({double(first), double(last)}));
            repeated.AddKey("Functions", functions);
            repeated.AddKey("Bounds", bounds);
            repeated.AddKey("Encode", encode);
            dictionary.AddKey("Function", repeated);
        }
        const QByteArray name = "Sh" + QByteArray::number(++m_names);
        addResource(*m_objects->resources, "Shading", name, object->Reference());
        // Recorded so that a later addSoftMask can find this shading by name.
        m_objects->shadings.emplace(name, object->Reference());
        return name;
    });
}

QByteArray PdfFile::addSoftMask(const ContentStream& content, const QRectF& bounds,
                                const std::vector<QByteArray>& shadings)
{
    // The form is a transparency group in DeviceGray, and the luminosity of what it draws becomes
    // the mask: white shows the masked drawing and black hides it. Every name in shadings must
    // have come from addShading on this file.
    return guarded([&] {
        PdfVecObjects& objects = m_objects->document.GetObjects();
        PdfObject* form = objects.CreateObject("XObject");
        PdfDictionary& dictionary = form->GetDictionary();
        dictionary.AddKey("Subtype", PdfName("Form"));
        // BBox in the form's own coordinates, from left, top, right and bottom.
        dictionary.AddKey("BBox",
                          numbers({bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}));
        PdfDictionary group;
        group.AddKey("S", PdfName("Transparency"));
        group.AddKey("CS", PdfName("DeviceGray"));
        dictionary.AddKey("Group", group);
        // Its own resources: the shared dictionary would hold this mask's state, a loop.
        PdfDictionary resources;
        PdfDictionary shadingResources;
        for (const QByteArray& name : shadings)
            shadingResources.AddKey(pdfName(name), m_objects->shadings.at(name));
        resources.AddKey("Shading", shadingResources);
        dictionary.AddKey("Resources", resources);
        const QByteArray& bytes = content.bytes();
        form->GetStream()->Set(bytes.constData(), bytes.size());

        PdfObject* state = objects.CreateObject("ExtGState");
        PdfDictionary mask;
        mask.AddKey("Type", PdfName("Mask"));
        mask.AddKey("S", PdfName("Luminosity"));
        mask.AddKey("G", form->Reference());
        // The mask lives in an ExtGState of the shared resources; content selects it with
        // state(name) before drawing whatever it masks.
        state->GetDictionary().AddKey("SMask", mask);
        const QByteArray name = "GS" + QByteArray::number(++m_names);
        addResource(*m_objects->resources, "ExtGState", name, state->Reference());
        return name;
    });
}

QByteArray PdfFile::addRegistrationColour()
{
    // Only meaningful for a four-component (CMYK) colour space.
    Q_ASSERT(m_colours->components() == 4);
    return guarded([&] {
        // The tint transform maps tint t to t for every component, so a tint of 1 is full coverage
        // of all inks: 1 1 1 1 in CMYK.
        PdfDictionary allInks;
        allInks.AddKey("FunctionType", pdf_int64(2));
        allInks.AddKey("Domain", numbers({0, 1}));
        allInks.AddKey("C0", numbers(std::vector<double>(m_colours->components(), 0.0)));
        allInks.AddKey("C1", numbers(std::vector<double>(m_colours->components(), 1.0)));
        allInks.AddKey("N", 1.0);
        PdfArray separation;
        separation.push_back(PdfName("Separation"));
        separation.push_back(PdfName("All"));
        separation.push_back(pdfName(m_colours->name()));
        separation.push_back(allInks);
        PdfObject* space = m_objects->document.GetObjects().CreateObject(separation);
        const QByteArray name = "CS" + QByteArray::number(++m_names);
        addResource(*m_objects->resources, "ColorSpace", name, space->Reference());
        return name;
    });
}

void PdfFile::addPage(const QSizeF& size, const ContentStream& content)
{
    // Media box at the origin, with no trim or bleed box.
    addPage(PageBoxes{QRectF(QPointF(0, 0), size), {}, {}}, content);
}

void PdfFile::addPage(const PageBoxes& boxes, const ContentStream& content)
{
    const auto rect = [](const QRectF& r) {
        // r.top() is the smaller y, which PdfRect takes as the bottom edge in PDF's upward y.
        return PdfRect(r.left(), r.top(), r.width(), r.height());
    };
    (void)guarded([&] {
        PdfPage* page = m_objects->document.CreatePage(rect(boxes.media));
        PdfDictionary& dictionary = page->GetObject()->GetDictionary();
        // All pages share one resource dictionary, so a name added at any time can be used on any
        // page.
        dictionary.AddKey("Resources", m_objects->resources->Reference());
        // One variant is reused for both boxes; ToVariant overwrites it each time.
        PdfVariant box;
        if (boxes.trim) {
            rect(*boxes.trim).ToVariant(box);
            dictionary.AddKey("TrimBox", box);
        }
        if (boxes.bleed) {
            rect(*boxes.bleed).ToVariant(box);
            dictionary.AddKey("BleedBox", box);
        }
        const QByteArray& bytes = content.bytes();
        page->GetContents()->GetStream()->Set(bytes.constData(), bytes.size());
        return QByteArray();
    });
}

namespace {

// D:YYYYMMDDHHmmSS+HH'mm', the dates of the document information.
PdfString pdfDate(const QDateTime& when)
{
    // Offset in minutes: +90 gives +01'30', -330 gives -05'30' and UTC gives +00'00'.
    const int offset = when.offsetFromUtc() / 60;
    QByteArray text = "D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    text += (offset < 0 ? '-' : '+') +
            QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\'' +
            QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + '\'';
    return PdfString(text.toStdString());
}

// The XMP packet a PDF/X-4 carries beside the document information, saying the same.
QByteArray xmpPacket(const QString& title, const QDateTime& created)
{
    const QString date = created.toString(Qt::ISODate);
    // A fresh UUID, written as both the document ID and the instance ID.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return QStringLiteral("<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "<rdf:Description rdf:about=\"\"\n"
                          " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                          " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                          " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
                          " xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\"\n"
                          " xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">\n"
                          "<dc:format>application/pdf</dc:format>\n"
                          "<dc:title><rdf:Alt><rdf:li "
                          "xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                          "<xmp:CreateDate>%2</xmp:CreateDate>\n"
                          "<xmp:ModifyDate>%2</xmp:ModifyDate>\n"
                          "<xmp:MetadataDate>%2</xmp:MetadataDate>\n"
                          "<xmp:CreatorTool>Emblemist</xmp:CreatorTool>\n"
                          "<pdf:Producer>Emblemist</pdf:Producer>\n"
                          "<pdf:Trapped>False</pdf:Trapped>\n"
                          "<xmpMM:DocumentID>uuid:%3</xmpMM:DocumentID>\n"
                          "<xmpMM:InstanceID>uuid:%3</xmpMM:InstanceID>\n"
                          "<xmpMM:VersionID>1</xmpMM:VersionID>\n"
                          "<xmpMM:RenditionClass>default</xmpMM:RenditionClass>\n"
                          "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>\n"
                          "</rdf:Description>\n"
                          "</rdf:RDF>\n"
                          "</x:xmpmeta>\n"
                          "<?xpacket end=\"w\"?>")
        .arg(title.toHtmlEscaped(), date, id)
        .toUtf8();
}

} // namespace

void PdfFile::setPdfX4(const QString& title, const QDateTime& created)
{
    // Interpolation is switched off only for pictures added from here on; a picture already
    // embedded would keep it.
    Q_ASSERT(m_pictures.isEmpty());
    m_smoothPictures = false;
    (void)guarded([&] {
        PdfMemDocument& document = m_objects->document;
        // Output intents with an embedded profile and transparency in PDF/X-4 are of PDF 1.6.
        document.SetPdfVersion(ePdfVersion_1_6);
        PdfInfo* info = document.GetInfo();
        info->SetTitle(PdfString(reinterpret_cast<const pdf_utf8*>(title.toUtf8().constData())));
        info->SetTrapped(PdfName("False"));
        PdfDictionary& dictionary = info->GetObject()->GetDictionary();
        // Creation and modification dates are both the one moment given, matching the dates in the
        // XMP packet.
        dictionary.AddKey("CreationDate", pdfDate(created));
        dictionary.AddKey("ModDate", pdfDate(created));
        dictionary.AddKey("GTS_PDFXVersion", PdfString("PDF/X-4"));

        const QByteArray xmp = xmpPacket(title, created);
        PdfObject* metadata = document.GetObjects().CreateObject("Metadata");
        metadata->GetDictionary().AddKey("Subtype", PdfName("XML"));
        // Uncompressed: metadata is for tools that read a file without decoding it.
        metadata->GetStream()->Set(xmp.constData(), xmp.size(), TVecFilters());
        document.GetCatalog()->GetDictionary().AddKey("Metadata", metadata->Reference());
        return QByteArray();
    });
}

void PdfFile::addOutputIntent(const OutputIntent& intent)
{
    (void)guarded([&] {
        PdfMemDocument& document = m_objects->document;
        // The profile stream declares its number of components in N.
        PdfObject* profile = document.GetObjects().CreateObject(PdfDictionary());
        profile->GetDictionary().AddKey("N", pdf_int64(intent.components));
        profile->GetStream()->Set(intent.profile.constData(), intent.profile.size());

        PdfDictionary output;
        output.AddKey("Type", PdfName("OutputIntent"));
        output.AddKey("S", PdfName("GTS_PDFX"));
        const auto text = [](const QString& value) {
            return PdfString(reinterpret_cast<const pdf_utf8*>(value.toUtf8().constData()));
        };
        output.AddKey("OutputConditionIdentifier", text(intent.identifier));
        // Registry and info are written only when they are given.
        if (!intent.registry.isEmpty())
            output.AddKey("RegistryName", text(intent.registry));
        if (!intent.info.isEmpty())
            output.AddKey("Info", text(intent.info));
        output.AddKey("DestOutputProfile", profile->Reference());
        PdfDictionary& catalog = document.GetCatalog()->GetDictionary();
        // The OutputIntents array is made on the first call, and each call appends one intent.
        if (!catalog.HasKey("OutputIntents"))
            catalog.AddKey("OutputIntents", PdfArray());
        catalog.GetKey("OutputIntents")->GetArray().push_back(output);
        return QByteArray();
    });
}

Result<QByteArray> PdfFile::save()
{
    QByteArray file;
    (void)guarded([&] {
        PdfRefCountedBuffer buffer;
        PdfOutputDevice device(&buffer);
        // The whole file is written to a memory buffer.
        m_objects->document.Write(&device);
        file = QByteArray(buffer.GetBuffer(), qsizetype(device.GetLength()));
        return QByteArray();
    });
    // Any failure, from building or from writing, discards the bytes and reports the kept message.
    if (!m_failure.isEmpty())
        return fail(QStringLiteral("the PDF could not be made: %1").arg(m_failure));
    return file;
}

} // namespace exporting::pdf
