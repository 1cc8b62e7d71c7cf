#pragma once

class LogoObject;

// The render pipeline behind every object's update and source render. The render layer sits
// above the document and installs its renderer when a program starts; without one, objects
// prepare only what the document layer can (pictures are loaded, groups update their children).
class ObjectRenderer {
public:
    virtual ~ObjectRenderer() = default;
    // Runs every pending stage of the object.
    [[nodiscard]] virtual bool update(LogoObject& object) = 0;
    // (Re)creates the object's source and display bitmaps and draws its content.
    [[nodiscard]] virtual bool renderSource(LogoObject& object) = 0;
};

// The installed renderer (not owned), or nothing.
ObjectRenderer* objectRenderer();
void installObjectRenderer(ObjectRenderer* renderer);
