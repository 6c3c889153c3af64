#include "platform/linux/files/legacy_code_page.h"

#include <iconv.h>

#include <cerrno>

namespace gtkplatform {

// One conversion with its own iconv descriptor, closed on every path.
class CIconv {
public:
    CIconv(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~CIconv() {
        if (Valid()) {
            iconv_close(m_handle);
        }
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    bool Valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of input; false at the first sequence that cannot be
    // converted (position in *failedAt when given).
    bool Convert(const char* input, std::size_t length, std::string& output,
                 std::size_t* failedAt = nullptr) {
        output.clear();
        // A failed conversion may have left a shift state behind.
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input);
        std::size_t inLeft = length;
        char buffer[4096];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
                if (failedAt != nullptr) {
                    *failedAt = length - inLeft;
                }
                return false;
            }
        }
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(m_handle, nullptr, nullptr, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        return true;
    }

private:
    iconv_t m_handle;
};

namespace {

std::wstring FromWcharBytes(const std::string& bytes) {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
    return text;
}

}  // namespace

CLegacyCodePage::CLegacyCodePage(int codePage) : m_name("CP" + std::to_string(codePage)) {}

bool CLegacyCodePage::Decode(const std::string& bytes, std::wstring& out) const {
    CIconv converter("WCHAR_T", m_name.c_str());
    std::string wide;
    if (!converter.Valid() || !converter.Convert(bytes.data(), bytes.size(), wide)) {
        return false;
    }
    out = FromWcharBytes(wide);
    return true;
}

bool CLegacyCodePage::Encode(const std::wstring& text, std::string& out) const {
    CIconv converter(m_name.c_str(), "WCHAR_T");
    return converter.Valid() && converter.Convert(reinterpret_cast<const char*>(text.data()),
                                                  text.size() * sizeof(wchar_t), out);
}

std::string CLegacyCodePage::EncodeWithDefault(const std::wstring& text) const {
    std::string result;
    std::string piece;
    for (wchar_t ch : text) {
        if (Encode(std::wstring(1, ch), piece)) {
            result += piece;
        } else {
            result.push_back('?');
        }
    }
    return result;
}

CLegacyDecoder::CLegacyDecoder(const CLegacyCodePage& codePage)
    : m_converter(std::make_unique<CIconv>("WCHAR_T", codePage.Name().c_str())) {}

CLegacyDecoder::~CLegacyDecoder() = default;

bool CLegacyDecoder::Decode(const std::string& bytes, std::wstring& out) {
    CIconv& converter = *m_converter;
    std::string wide;
    if (!converter.Valid() || !converter.Convert(bytes.data(), bytes.size(), wide)) {
        return false;
    }
    out = FromWcharBytes(wide);
    return true;
}

}  // namespace gtkplatform
