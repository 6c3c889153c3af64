#include "ui/toolkit/zr_label.h"

namespace {

constexpr wchar_t kEllipsis[] = L"...";
// Room kept right of a shortened text.
constexpr int kShortenMargin = 16;

}  // namespace

CZRLabel::CZRLabel(platform::Platform& platform) : CZRBaseControl(platform) {}

CZRLabel::~CZRLabel() = default;

void CZRLabel::RedrawIf(bool redraw) {
    if (redraw) {
        RedrawBounds();
    }
}

void CZRLabel::WidenForText() {
    // The width still fits the old text, so it is opened before the redraw is requested: a left of
    // 50 gives a right of 850 until Draw fits it again.
    if (m_autoWidth) {
        m_bounds.right = m_bounds.left + kAutoWidthSlack;
    }
}

void CZRLabel::SetText(const std::wstring& text, bool redraw) {
    WidenForText();
    m_text = text;
    m_fontDirty = true;
    // -1 marks the width as unknown, so GetTextWidth measures the new text.
    m_textWidth = -1;
    RedrawIf(redraw);
}

void CZRLabel::SetFontSize(int height, const void*, bool redraw) {
    WidenForText();
    m_fontHeight = height;
    m_fontDirty = true;
    RedrawIf(redraw);
}

void CZRLabel::SetFontName(const std::wstring& faceName, bool redraw) {
    WidenForText();
    m_fontName = faceName;
    m_fontDirty = true;
    RedrawIf(redraw);
}

void CZRLabel::SetUnderline(bool underline, bool redraw) {
    m_underline = underline ? 1 : 0;
    m_fontDirty = true;
    RedrawIf(redraw);
}

void CZRLabel::SetTextColor(ColorRef color, bool redraw) {
    if (color == m_textColor) {
        return;
    }
    m_textColor = color;
    m_fontDirty = true;
    RedrawIf(redraw);
}

void CZRLabel::SetFont(FontHandle font) {
    m_font = platform::OwnedFont(m_platform.graphics, font);
}

void CZRLabel::SetCentered() {
    // Centring needs a fixed rectangle; one fitted to the text would leave no room to centre in.
    m_format = DT_CENTER;
    m_autoWidth = false;
}

void CZRLabel::SetAutoWidth(bool autoWidth, int maxWidth) {
    m_autoWidth = autoWidth;
    m_maxWidth = maxWidth;
}

void CZRLabel::SetBold(bool bold, bool redraw) {
    const int weight = bold ? FW_BOLD : 0;
    if (m_fontWeight == weight) {
        return;
    }
    m_fontWeight = weight;
    m_fontDirty = true;
    RedrawIf(redraw);
}

void CZRLabel::EnsureFont() {
    if (!m_fontDirty) {
        return;
    }
    m_font.Reset();
    platform::FontSpec spec;
    spec.height = m_fontHeight;
    spec.weight = m_fontWeight;
    spec.underline = m_underline != 0;
    spec.faceName = m_fontName;
    // Every text of the labels is Chinese: with the ANSI set a system
    // without a Chinese locale maps the face to a Latin font.
    spec.charSet = platform::kGb2312CharSet;
    m_font = platform::OwnedFont(m_platform.graphics, m_platform.graphics.CreateFont(spec));
    m_fontDirty = false;
}

int CZRLabel::BeginText(platform::IDeviceContext& context) {
    const int saved = context.Save();
    context.SetBackgroundMode(TRANSPARENT);
    context.SetTextColor(m_textColor);
    EnsureFont();
    context.SelectFont(m_font.Get());
    return saved;
}

void CZRLabel::EndText(platform::IDeviceContext& context, int saved) {
    context.Restore(saved);
}

std::wstring CZRLabel::ShortenToFit(platform::IDeviceContext& context,
                                    const WindowRect& measureFrom, int right, int& height) const {
    std::wstring candidate;
    const std::size_t last = m_text.empty() ? 0 : m_text.size() - 1;
    for (std::size_t n = 0; n <= last; ++n) {
        candidate = n == 0 ? std::wstring(kEllipsis) : m_text.substr(0, n) + kEllipsis;
        WindowRect measured = measureFrom;
        height = context.DrawText(candidate, measured, DT_CALCRECT);
        // The loop stops at the first candidate that reaches into the margin and returns that one.
        // With right at 100, a text ending at 80 goes on (96) and one ending at 90 stops (106),
        // still 10 short of the edge.
        if (measured.right + kShortenMargin > right) {
            break;
        }
        if (n == last) {
            break;
        }
    }
    return candidate;
}

void CZRLabel::CentreVertically(WindowRect& rect, int textHeight) {
    // A text of 20 in a rectangle from 0 to 30 gets 5 to 25; a text taller than the rectangle
    // makes the inset negative and the rectangle grows.
    const int inset = ((rect.bottom - rect.top) - textHeight) / 2;
    rect.top += inset;
    rect.bottom -= inset;
}

void CZRLabel::Draw(platform::IDeviceContext& context) {
    const int saved = BeginText(context);
    WindowRect measured = m_bounds;
    int height = context.DrawText(m_text, measured, DT_CALCRECT);
    const int width = measured.right - measured.left;
    // With a limit of 200 a text 260 wide gets 200 and is shortened below; a limit of 0 means
    // none.
    if (m_autoWidth) {
        m_bounds.right =
            m_bounds.left + (m_maxWidth > 0 && width > m_maxWidth ? m_maxWidth : width);
    }
    std::wstring shown = m_text;
    if (measured.right > m_bounds.right) {
        shown = ShortenToFit(context, m_bounds, m_bounds.right, height);
    }
    WindowRect box = m_bounds;
    CentreVertically(box, height);
    context.DrawText(shown, box, m_format);
    EndText(context, saved);
}

int CZRLabel::GetTextWidth() {
    if (m_textWidth >= 0) {
        return m_textWidth;
    }
    auto context = m_platform.graphics.GetWindowContext(m_parentWnd);
    // The 0 is not cached, so a later call measures again.
    if (!context) {
        return 0;
    }
    const int saved = BeginText(*context);
    WindowRect measured = m_bounds;
    context->DrawText(m_text, measured, DT_CALCRECT);
    EndText(*context, saved);
    m_textWidth = measured.right - measured.left;
    return m_textWidth;
}
