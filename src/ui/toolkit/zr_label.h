#pragma once
// A windowless label: one text in a chosen font and colour, its width
// following the text unless it is fixed, shortened with "..." when it does
// not fit.

#include "ui/toolkit/zr_base_control.h"

class CZRLabel : public CZRBaseControl {
public:
    explicit CZRLabel(platform::Platform& platform);
    ~CZRLabel() override;

    void Draw(platform::IDeviceContext& context) override;

    virtual void SetText(const std::wstring& text, bool redraw);
    // The middle argument of the font-size setter is not used.
    virtual void SetFontSize(int height, const void* unused, bool redraw);
    virtual void SetFontName(const std::wstring& faceName, bool redraw);
    virtual void SetUnderline(bool underline, bool redraw);
    virtual std::wstring GetText() const { return m_text; }
    virtual void SetTextColor(ColorRef color, bool redraw);
    // Takes ownership of the font; a pending font change replaces it at the
    // next draw.
    virtual void SetFont(FontHandle font);
    virtual void SetCentered();
    virtual void SetAutoWidth(bool autoWidth, int maxWidth);
    virtual int GetTextWidth();
    virtual void SetBold(bool bold, bool redraw);

protected:
    // Rebuilds the font when a font setting changed.
    void EnsureFont();
    // Saves the context and selects the label's text settings and font; the
    // result goes to EndText.
    int BeginText(platform::IDeviceContext& context);
    void EndText(platform::IDeviceContext& context, int saved);
    // The candidate that fits left of right: "...", then ever longer prefixes
    // followed by "...". Measures from the rectangle; height gets the last
    // measured height.
    std::wstring ShortenToFit(platform::IDeviceContext& context, const WindowRect& measureFrom,
                              int right, int& height) const;
    // Shrinks the rectangle vertically to centre a text of the height in it.
    static void CentreVertically(WindowRect& rect, int textHeight);
    void WidenForText();
    void RedrawIf(bool redraw);

    std::wstring m_text;
    int m_fontHeight = 20;
    std::wstring m_fontName = L"微软雅黑";
    int m_underline = 0;
    ColorRef m_textColor = 0xFFFFFF;
    platform::OwnedFont m_font;
    bool m_fontDirty = false;
    std::uint32_t m_format = DT_LEFT | DT_TOP;
    bool m_autoWidth = true;
    int m_maxWidth = 0;
    int m_textWidth = -1;
    int m_fontWeight = 0;
};

// Width a label with automatic width gets while its text changes; the next
// draw fits it to the text.
inline constexpr int kAutoWidthSlack = 800;
