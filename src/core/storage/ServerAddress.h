#pragma once

#include <string_view>

// The SMTP server of the SMS settings: empty (no server), a dotted IPv4 address of four
// parts 0-255 ("0.0.0.0" included, the "no address" of older settings), or a host name
// after RFC 1123: dot-separated labels of 1-63 letters, digits and hyphens that neither
// start nor end with a hyphen, at most 253 characters, an optional trailing dot. A name
// whose last label is all digits must be a valid IPv4 address, so "256.1.1.1" or "10.1"
// are refused rather than taken for names.
bool IsValidServerAddress(std::string_view text);

// The SMTP port: empty (the mailer's default) or digits only with a value of 1-65535.
bool IsValidServerPort(std::string_view text);
