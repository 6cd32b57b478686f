/*
 * Checks outbound addresses and passes the accepted ones to an opener held by the current context.
 * An address must clear the character check first, then match a web prefix or the social page
 * form. Refusals and failed opens are traced with the address escaped, and both return false to
 * the caller.
 */
#include "platform/os/url.h"

#include <SDL.h>

#include "platform/context.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "platform/trace.h"

namespace platform {

namespace {

// Web addresses: what they must begin with; something must follow.
constexpr std::array<std::string_view, 2> WEB_PREFIXES{"http://", "https://"};
// The social network app's link to a page: the prefix, then the page's number and nothing else.
constexpr std::string_view SOCIAL_PAGE_PREFIX = "fb://profile/";

// Bytes above 0x7F fail whether char is signed (negative, so below the blank) or unsigned.
bool isPrintableAscii(char c) { return c > ' ' && c < 0x7F; }

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? char(t - 'A' + 'a') : t);
         });
}

// The address as it may safely appear in one trace line: anything unprintable as \xNN.
std::string printable(const std::string& address) {
  std::string out;
  for (char c : address) {
    if (isPrintableAscii(c)) {
      out += c;
    } else {
      // Room for the backslash, the x, two hex digits and the closing null: a newline becomes
      // \x0A.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      out += escaped;
    }
  }
  return out;
}

bool openWithSystemBrowser(const std::string& address) {
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  Trace::write(std::string("openUrl: SDL_OpenURL failed: ") + SDL_GetError());
  return false;
}

struct OpenerSetting {
  UrlOpener opener = openWithSystemBrowser;
};

UrlOpener& currentOpener() { return Context::current().service<OpenerSetting>().opener; }

bool isSocialPage(std::string_view address) {
  // The size test demands at least one character after the prefix, because all_of would accept an
  // empty page number.
  if (address.size() <= SOCIAL_PAGE_PREFIX.size() || !startsWithIgnoringCase(address, SOCIAL_PAGE_PREFIX)) return false;
  std::string_view page = address.substr(SOCIAL_PAGE_PREFIX.size());
  return std::all_of(page.begin(), page.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool isAllowedUrl(const std::string& address) {
  if (address.empty() || address.front() == '-') return false;
  if (!std::all_of(address.begin(), address.end(), isPrintableAscii)) return false;
  return isSocialPage(address) || std::any_of(WEB_PREFIXES.begin(), WEB_PREFIXES.end(), [&](std::string_view prefix) {
           return address.size() > prefix.size() && startsWithIgnoringCase(address, prefix);
         });
}

bool openUrl(const std::string& address) {
  if (!isAllowedUrl(address)) {
    Trace::write("openUrl: refused \"" + printable(address) +
                 "\" (only http and https addresses without spaces or control characters, and "
                 "social page links, are opened)");
    return false;
  }
  if (currentOpener()(address)) return true;
  Trace::write("openUrl: the opener failed for \"" + printable(address) + "\"");
  return false;
}

UrlOpener setUrlOpener(UrlOpener opener) {
  // The old opener is moved out before its slot is overwritten, so a caller can pass the returned
  // one back later to restore it.
  UrlOpener previous = std::move(currentOpener());
  currentOpener() = opener ? std::move(opener) : UrlOpener(openWithSystemBrowser);
  return previous;
}

}  // namespace platform
