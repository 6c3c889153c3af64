# Hosts of the outside parties. The defaults point at the local devsite, so a
# plain build is the demo; a release build passes the real hosts.
set(TARVOLEN_DEV_HOST "127.0.0.1:18080")
set(TARVOLEN_GAME_HOST     "${TARVOLEN_DEV_HOST}" CACHE STRING "Game platform host (login and game pages)")
set(TARVOLEN_PAY_HOST      "${TARVOLEN_DEV_HOST}" CACHE STRING "Payment page host")
set(TARVOLEN_GIFT_HOST     "${TARVOLEN_DEV_HOST}" CACHE STRING "Gift-pack portal host")
set(TARVOLEN_SERVICE_HOST  "${TARVOLEN_DEV_HOST}" CACHE STRING "Customer-service site host")
set(TARVOLEN_FORUM_HOST    "${TARVOLEN_DEV_HOST}" CACHE STRING "Forum host")
set(TARVOLEN_DOWNLOAD_HOST "${TARVOLEN_DEV_HOST}" CACHE STRING "Download server host (version file and package)")
set(TARVOLEN_STAT_HOST     "${TARVOLEN_DEV_HOST}" CACHE STRING "Statistics server host")
# The publisher's Ed25519 public key (64 hexadecimal digits) that upgrade
# packages must be signed with on Linux (tools/sign-package); a build without
# one accepts no package. Windows builds check Authenticode instead.
set(TARVOLEN_PACKAGE_PUBLIC_KEY "" CACHE STRING "Publisher's package signing public key (Linux, hex)")
# Code page of settings files written by the Windows build in the system code
# page; the Linux store reads a file that is not valid UTF-8 in this one.
set(TARVOLEN_LEGACY_CODEPAGE "936" CACHE STRING "Legacy code page of non-UTF-8 settings files (Linux)")
# How long the login page may take to complete or fail before the login
# window stops it and shows its retry text. The shipped value is 30000; only
# end-to-end checks build a shorter one.
set(TARVOLEN_LOGIN_LOAD_TIMEOUT_MS "30000" CACHE STRING "Login page load time-out in milliseconds")
# How long an HTTP exchange may go without receiving anything (or take to
# connect, or to complete its answer's head) before it fails. The shipped
# value is 60; only end-to-end checks build a shorter one.
set(TARVOLEN_HTTP_STALL_TIMEOUT_S "60" CACHE STRING "HTTP stall time-out in seconds")
