#include "ImageObject.h"

#include "ObjectRenderer.h"

#include "gfx/Bitmap.h"

ImageObject::ImageObject() : LogoObject(ObjectKind::Image) {}

bool ImageObject::needsUpdate() const
{
    const DirtyFlags& d = dirty();
    return d.test(Dirty::Fill) || d.test(Dirty::Colour) || d.test(Dirty::Size) ||
           d.test(Dirty::Filters) || d.test(Dirty::Flip) || d.test(Dirty::Picture);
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

bool ImageObject::renderSource()
{
    if (ObjectRenderer* renderer = objectRenderer())
        return renderer->renderSource(*this);
    if (m_picture.isNull() && !loadPicture(m_data.path.text()))
        return false;
    return true;
}

bool ImageObject::loadPicture(const QString& path, QString* error)
{
    dirty().set(Dirty::Picture);
    m_picture = QImage();
    QImage picture = gfx::loadPicture(path, error);
    if (picture.isNull())
        return false;
    if (path != m_data.path.text() && !m_data.path.setText(path)) {
        if (error)
            *error = QStringLiteral("the path is too long");
        return false;
    }
    m_picture = std::move(picture);
    return true;
}
