#pragma once

#include "LogoObject.h"
#include "ObjectList.h"

#include <QImage>

// A group: its own list of children, any kind, groups included.
class GroupObject final : public LogoObject {
public:
    GroupObject();

    ObjectList& children() { return m_children; }
    const ObjectList& children() const { return m_children; }
    QImage& composite() { return m_composite; }

    bool needsUpdate() const override;
    bool needsSourceRender() const override;
    [[nodiscard]] bool copyFrom(const LogoObject& other) override;
    std::unique_ptr<LogoObject> clone() const override;
    // The composite goes too: it is only needed to make the group's own bitmaps.
    void releaseCaches() override;

private:
    ObjectList m_children;
    QImage m_composite;
};
