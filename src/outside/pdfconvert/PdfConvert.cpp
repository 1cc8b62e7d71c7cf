#include "PdfConvert.h"

#include "JpegInfo.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Pictures larger than this are not JPEGs anyone exports.
constexpr long kMaxJpegBytes = 1L << 30;

std::optional<std::string> readFile(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return std::nullopt;
    std::string bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && size <= kMaxJpegBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(std::size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

// A number as PDF writes it: at most four decimals, no exponent, no trailing zeros.
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string s(text);
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// One page holding the picture at its physical size. Objects: 1 catalogue, 2 page tree,
// 3 page, 4 content stream, 5 the image with the JPEG data as its DCT-encoded stream.
std::string buildPdf(const JpegInfo& info, const std::string& jpeg)
{
    const std::string width = number(info.width * 72.0 / info.dpiX);
    const std::string height = number(info.height * 72.0 / info.dpiY);
    const std::string content = "q " + width + " 0 0 " + height + " 0 0 cm /Im0 Do Q\n";
    const char* colourSpace = info.components == 1   ? "/DeviceGray"
                              : info.components == 3 ? "/DeviceRGB"
                                                     : "/DeviceCMYK";

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + " " + height +
           "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
           "endstream");
    std::string image = "<< /Type /XObject /Subtype /Image /Width " + std::to_string(info.width) +
                        " /Height " + std::to_string(info.height) + " /ColorSpace " + colourSpace +
                        " /BitsPerComponent 8 /Filter /DCTDecode";
    if (info.adobeCmyk)
        image += " /Decode [1 0 1 0 1 0 1 0]";
    image += " /Length " + std::to_string(jpeg.size()) + " >>\nstream\n";
    image += jpeg;
    image += "\nendstream";
    object(image);

    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Writes a new file beside the target and renames it over the target only when complete.
bool writeAtomically(const char* path, const std::string& bytes)
{
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; a document is readable like any other.
    bool ok = fchmod(fd, 0644) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok)
            done += std::size_t(n);
    }
    // A full disk may only show when the data reaches it.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

} // namespace

extern "C" int ConvertToPdf(const char* jpeg, const char* pdf)
{
    if (!jpeg || !pdf || !*pdf)
        return 0;
    const auto bytes = readFile(jpeg);
    if (!bytes)
        return 0;
    const auto info = readJpegInfo(*bytes);
    if (!info)
        return 0;
    return writeAtomically(pdf, buildPdf(*info, *bytes)) ? 1 : 0;
}
