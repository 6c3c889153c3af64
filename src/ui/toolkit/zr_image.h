#pragma once
// A windowless image: one bitmap, stretched over the control with the key
// colour left out, or drawn opaque from the window's origin. The owning form
// fills the fields; the image owns its bitmap and deletes it with itself.

#include "ui/toolkit/zr_base_control.h"

class CZRImage : public CZRBaseControl {
public:
    explicit CZRImage(platform::Platform& platform) : CZRBaseControl(platform) {}

    void Draw(platform::IDeviceContext& context) override;
    virtual int GetImageWidth() const { return m_imageWidth; }
    virtual int GetImageHeight() const { return m_imageHeight; }
    virtual BitmapHandle GetBitmap() const { return m_bitmap.Get(); }

    int m_imageWidth = 0;
    int m_imageHeight = 0;
    platform::OwnedBitmap m_bitmap;
    bool m_transparent = false;
};
