#pragma once
// A windowless button: a label that draws a bitmap for each visual state
// (normal, hover, pressed) from one of two bitmap sets, and changes state
// with the mouse. Clicks are the owning form's business.

#include "ui/toolkit/zr_label.h"

enum ButtonState : std::int32_t {
    STATE_NORMAL = 0,
    STATE_HOVER = 1,
    STATE_PRESSED = 2,
    STATE_RELEASED = 3,
    // Never stored: picks the bitmap of the current state again.
    STATE_REFRESH = 4,
};

// The bitmap resource ids of a button's three pictures.
struct ButtonBitmaps {
    int normal = 0;
    int hover = 0;
    int pressed = 0;
};

class CZRButton : public CZRLabel {
public:
    explicit CZRButton(platform::Platform& platform);

    bool OnLButtonDown(WParam keys, WindowPoint point) override;
    bool OnLButtonUp(WParam keys, WindowPoint point) override;
    bool OnMouseMove(WParam keys, WindowPoint point) override;
    void Draw(platform::IDeviceContext& context) override;
    virtual int GetImageWidth() const { return m_imageWidth; }
    virtual int GetImageHeight() const { return m_imageHeight; }

    // Loads the normal set from the program's bitmaps; the normal bitmap is
    // shown first and gives the image size.
    void LoadBitmaps(InstanceHandle instance, int normalId, int hoverId, int pressedId);
    void LoadBitmaps(InstanceHandle instance, const ButtonBitmaps& bitmaps) {
        LoadBitmaps(instance, bitmaps.normal, bitmaps.hover, bitmaps.pressed);
    }
    // Loads the alternate set and shows the normal one again.
    void LoadAlternateBitmaps(InstanceHandle instance, const ButtonBitmaps& bitmaps);
    void SetState(std::int32_t state);

    // The owning form fills these directly (the alternate set of the game
    // window's maximise button, and drawing without the key colour). The
    // button owns every bitmap of both sets and deletes them with itself.
    bool m_transparent = true;
    bool m_useAlternate = false;
    platform::OwnedBitmap m_altNormal;
    platform::OwnedBitmap m_altHover;
    platform::OwnedBitmap m_altPressed;

    std::int32_t GetState() const { return m_state; }
    BitmapHandle GetCurrentBitmap() const { return m_current; }

private:
    BitmapHandle BitmapForState() const;
    void DrawBitmap(platform::IDeviceContext& context);
    void DrawCaption(platform::IDeviceContext& context);

    std::int32_t m_state = STATE_NORMAL;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_edge = 0;
    int m_padLeft = 0;
    int m_padTop = 0;
    int m_padRight = 0;
    int m_padBottom = 0;
    // One of the six below, not owned on its own.
    BitmapHandle m_current = nullptr;
    platform::OwnedBitmap m_normal;
    platform::OwnedBitmap m_hover;
    platform::OwnedBitmap m_pressed;
};
