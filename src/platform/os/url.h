#pragma once
// Outbound links: addresses are checked, then opened in the user's browser (a new window or tab).
//
// Only http and https addresses, and the social app's page links ("fb://profile/" and the page's
// number), are opened, and only when they hold printable ASCII characters and no spaces, so that
// nothing else can reach the system's URL handler. The opener is replaceable: tests and the headless runner install one that records the address instead of
// starting a browser.

#include <functional>
#include <string>

namespace platform {

// Opens an address that passed validation; returns false when it could not be opened.
using UrlOpener = std::function<bool(const std::string& address)>;

// True for an address that openUrl would hand to the opener.
bool isAllowedUrl(const std::string& address);

// Validates the address, then opens it. A refused address or a failed open is written to the
// trace and returns false.
bool openUrl(const std::string& address);

// Replaces the opener; an empty function restores the system browser. Returns the previous one.
UrlOpener setUrlOpener(UrlOpener opener);

}  // namespace platform
