// WebKitGTK load errors as the statuses the browser view is given.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include "platform/linux/web/webkit_error_status.h"

namespace {

// Builds GLib errors by hand and compares what NavigationStatusOf gives for each with a table, so
// no page load is needed. Errors of different domains may share a status, as the two host lookup
// failures do.
TEST(WebKitErrorStatus, CancelledLoadsAreAbortedAndOtherErrorsAreNegativeStatuses) {
    struct Case {
        GQuark domain;
        int code;
        // Unsigned because 0x80004004 exceeds the largest signed 32-bit value and would be a
        // narrowing error in the braces below.
        std::uint32_t status;
    };
    const Case cases[] = {
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, 0x80004004},
        {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE,
         0x80004004},
        {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, 0x800C0004},
        {G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, 0x800C0005},
        {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, 0x800C0005},
        {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, 0x800C000B},
        {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, 0x800C0019},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, 0x800C000D},
        {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, 0x800C0008},
        {G_IO_ERROR, G_IO_ERROR_BROKEN_PIPE, 0x800C0008},
        {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, 0x800C0008},
    };
    for (const Case& item : cases) {
        GError* error = g_error_new_literal(item.domain, item.code, "test");
        EXPECT_EQ(static_cast<std::uint32_t>(gtkplatform::NavigationStatusOf(error)), item.status)
            << g_quark_to_string(item.domain) << " " << item.code;
        // The test owns the error; EXPECT_EQ carries on after a mismatch, so this is still
        // reached.
        g_error_free(error);
    }
}

}  // namespace
