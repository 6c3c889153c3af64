// WebKitGTK load errors as navigation statuses.

#include "platform/linux/web/webkit_error_status.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include "platform/browser_engine.h"

namespace gtkplatform {

namespace {

// The Internet error statuses of the Windows control that the errors below
// correspond to.
constexpr std::uint32_t kCannotConnect = 0x800C0004;
constexpr std::uint32_t kResourceNotFound = 0x800C0005;
constexpr std::uint32_t kDownloadFailure = 0x800C0008;
constexpr std::uint32_t kConnectionTimeout = 0x800C000B;
constexpr std::uint32_t kUnknownProtocol = 0x800C000D;
constexpr std::uint32_t kInvalidCertificate = 0x800C0019;

std::int32_t Status(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t NavigationStatusOf(const GError* error) {
    if (error == nullptr) {
        return Status(kDownloadFailure);
    }
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        return platform::kNavigationAborted;
    }
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_CONNECTION_REFUSED:
            case G_IO_ERROR_HOST_UNREACHABLE:
            case G_IO_ERROR_NETWORK_UNREACHABLE:
                return Status(kCannotConnect);
            case G_IO_ERROR_HOST_NOT_FOUND:
            case G_IO_ERROR_NOT_FOUND:
                return Status(kResourceNotFound);
            case G_IO_ERROR_TIMED_OUT:
                return Status(kConnectionTimeout);
            default:
                return Status(kDownloadFailure);
        }
    }
    if (error->domain == G_RESOLVER_ERROR) {
        return Status(kResourceNotFound);
    }
    if (error->domain == G_TLS_ERROR) {
        return Status(kInvalidCertificate);
    }
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI)) {
        return Status(kUnknownProtocol);
    }
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST)) {
        return Status(kResourceNotFound);
    }
    return Status(kDownloadFailure);
}

}  // namespace gtkplatform
