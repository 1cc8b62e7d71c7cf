#pragma once

#include <cstdint>

namespace ui {
class UIWindow;
}

namespace shell {

// The one encoder of the canvas operations the shell sends the logo canvas: each call is one
// synchronous message whose answer is the result. The arguments that do not fit in a message
// travel in the shared buffers, which the caller fills first.
class CanvasClient {
public:
    explicit CanvasClient(ui::UIWindow& canvas) : m_canvas(canvas) {}

    std::int32_t send(int operation, std::int32_t argument = 0) const;

    bool open() const { return send(8) != 0; }
    void newDocument() const { send(9); }
    bool save(bool asTemplate = false) const { return send(10, asTemplate ? 1 : 0) != 0; }
    void applyCanvasSetup() const { send(12); }
    void applyCanvasSetupQuietly() const { send(13); }
    [[nodiscard]] bool isModified() const { return send(14) != 0; }
    bool propertyChanged(int code) const { return send(18, code) != 0; }
    bool createObject(int operation) const { return send(operation) != 0; }

private:
    ui::UIWindow& m_canvas;
};

} // namespace shell
