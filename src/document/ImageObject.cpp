/*
 * Image behaviour over the base object: the dirty flags that call for work, which add the picture
 * flag, dropping the loaded picture along with the caches, copying, and loading a picture file
 * into the object and its stored path.
 */
#include "ImageObject.h"

#include "gfx/Bitmap.h"
#include "gfx/Picture.h"

ImageObject::ImageObject() : LogoObject(ObjectKind::Image) {}

bool ImageObject::needsUpdate() const
{
    const DirtyFlags& d = dirty();
    return d.test(Dirty::Fill) || d.test(Dirty::Colour) || d.test(Dirty::Size) ||
           d.test(Dirty::Filters) || d.test(Dirty::Flip) || d.test(Dirty::Picture) ||
           d.test(Dirty::Shadow);
}

bool ImageObject::needsSourceRender() const
{
    const DirtyFlags& d = dirty();
    return d.test(Dirty::Fill) || d.test(Dirty::Size) || d.test(Dirty::Picture);
}

void ImageObject::releaseCaches()
{
    LogoObject::releaseCaches();
    m_picture = QImage();
}

bool ImageObject::copyFrom(const LogoObject& other)
{
    if (!LogoObject::copyFrom(other))
        return false;
    const auto& source = static_cast<const ImageObject&>(other);
    m_picture = QImage(); // loaded again on the next render
    m_data = source.m_data;
    m_embedded = source.m_embedded;
    m_loadedImagePath = source.m_loadedImagePath;
    return true;
}

std::unique_ptr<LogoObject> ImageObject::clone() const
{
    auto copy = std::make_unique<ImageObject>();
    if (!copy->copyFrom(*this))
        return nullptr;
    return copy;
}

Outcome ImageObject::loadPicture(const QString& path)
{
    // The flag is raised and the old picture dropped before reading, so a failed load leaves the
    // object with no picture and due for a render.
    dirty().set(Dirty::Picture);
    m_picture = QImage();
    Result<QImage> picture = gfx::readPicture(path);
    if (!picture)
        return picture.outcome();
    // Comparing first keeps setText from being handed its own field's text. A path too long for
    // the field fails here, and the picture already read is then discarded.
    if (path != m_data.path.text() && !m_data.path.setText(path))
        return fail(QStringLiteral("the path is too long"));
    m_picture = picture.take();
    return Outcome::success();
}
