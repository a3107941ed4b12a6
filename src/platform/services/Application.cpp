/*
 * Checks links before they leave the game and hands the good ones to a replaceable opener.
 * OpenLink refuses empty or malformed text with a warning, and passes the rest unchanged to the
 * opener, whose answer it returns. The check is purely textual: IsOpenableLink tests the bytes,
 * then the scheme, then cuts out the host and port and gives each to its own helper. No name is
 * looked up and no connection is made.
 */
#include "platform/services/Application.h"

#include "platform/log/Log.h"

#include <cstdio>

namespace tw {
namespace {

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Printable ASCII only: blanks, control characters and other bytes must be percent-encoded in a link.
bool IsPrintableAscii(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            return false;
        }
    }
    return true;
}

// Only `text` is lowered, so `prefix` must already be in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// A host name's dot-separated labels of letters, digits and hyphens; an IPv4 address is one too.
// One trailing dot (the root) is allowed.
bool IsHostName(std::string_view host) {
    // Only one dot goes: "a.." becomes "a.", whose last label is empty, and is refused, as is "."
    // alone.
    if (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    std::size_t labelLength = 0;
    for (const char c : host) {
        if (c == '.') {
            if (labelLength == 0) {
                return false;
            }
            labelLength = 0;
        } else if (IsAsciiLetterOrDigit(c) || c == '-') {
            ++labelLength;
        } else {
            return false;
        }
    }
    return labelLength > 0;
}

bool IsIpv6Literal(std::string_view address) {
    if (address.empty()) {
        return false;
    }
    for (const char c : address) {
        if (!IsHexDigit(c) && c != ':' && c != '.') {
            return false;
        }
    }
    return address.find(':') != std::string_view::npos;
}

// Five digits at most keep the value within 99999, so the sum cannot overflow; 65536 still fails
// the last test.
bool IsPort(std::string_view port) {
    if (port.empty() || port.size() > 5) {
        return false;
    }
    int value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

// The link as it can be shown in the console: anything but printable ASCII is written as \xNN, so a
// link cannot send escape sequences to the terminal.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a literal "\x1B" in a link cannot be mistaken for an
        // escaped byte.
        if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

bool LogLink(const std::string& url) {
    Log::Info("Opening link: " + url);
    return true;
}

}  // namespace

Application::Application(LinkOpener opener) {
    SetLinkOpener(std::move(opener));
}

void Application::SetLinkOpener(LinkOpener opener) {
    // An empty opener is replaced by LogLink, so OpenLink can call the stored one without a test.
    _linkOpener = opener ? std::move(opener) : LinkOpener(LogLink);
}

bool Application::OpenLink(std::string_view url) {
    if (url.empty()) {
        Log::Warning("Refusing to open an empty link");
        return false;
    }
    if (!IsOpenableLink(url)) {
        Log::Warning("Refusing to open a malformed link: " + Printable(url));
        return false;
    }
    return _linkOpener(std::string(url));
}

bool Application::IsOpenableLink(std::string_view url) {
    if (!IsPrintableAscii(url)) {
        return false;
    }
    std::string_view rest;
    if (StartsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user name before the host is legal but only ever used to disguise where a link goes.
    if (authority.find('@') != std::string_view::npos) {
        return false;
    }
    std::string_view port;
    bool hasPort = false;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        // For "[::1]:80" the bracket closes at 4, so three characters, "::1", are checked and
        // ":80" is left over.
        if (close == std::string_view::npos || !IsIpv6Literal(authority.substr(1, close - 1))) {
            return false;
        }
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return false;
            }
            hasPort = true;
            port = after.substr(1);
        }
    } else {
        // With no colon the whole authority is the host. An IPv6 address without brackets fails,
        // as "::1" gives an empty host.
        const std::size_t colon = authority.find(':');
        if (!IsHostName(authority.substr(0, colon))) {
            return false;
        }
        if (colon != std::string_view::npos) {
            hasPort = true;
            port = authority.substr(colon + 1);
        }
    }
    // The flag tells "host:" from "host": a colon with nothing after it is refused.
    return !hasPort || IsPort(port);
}

}  // namespace tw
