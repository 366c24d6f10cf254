/*
 * Finds the machine's local and public addresses. LocalIP walks the interface list and takes the
 * first IPv4 address that is up and not loopback, falling back to resolving the host name.
 * PublicIP fetches a page through libcurl, which is opened with dlopen on the first fetch and kept
 * for the rest of the process. PublicAddressFromPage then takes either the quoted text after the
 * marker or the whole trimmed page. Every failure along the way gives "" rather than an error.
 */
#include "platform/linux/LinuxAddressLookup.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <type_traits>

namespace gv {

namespace {

std::string Dotted(const in_addr& address) {
  char text[INET_ADDRSTRLEN] = {};
  return inet_ntop(AF_INET, &address, text, sizeof text) != nullptr ? text : "";
}

std::vector<InterfaceAddress> InterfaceAddresses() {
  ifaddrs* list = nullptr;
  // When the list cannot be read, no interfaces are reported, so LocalIP falls back to the host
  // name.
  if (getifaddrs(&list) != 0) return {};
  std::vector<InterfaceAddress> addresses;
  for (const ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
    // Entries without an address, and IPv6 ones, are skipped.
    if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_INET) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
    addresses.push_back(
        {Dotted(address->sin_addr), (item->ifa_flags & IFF_UP) != 0, (item->ifa_flags & IFF_LOOPBACK) != 0});
  }
  freeifaddrs(list);
  return addresses;
}

std::string HostNameAddress() {
  char name[256] = {};
  // Passing one byte less than the zeroed buffer keeps a terminating zero even if the name is
  // truncated.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return "";
  // Only the first resolved address is used.
  const std::string dotted = Dotted(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr);
  freeaddrinfo(found);
  return dotted;
}

bool IsAddress(const std::string& text) {
  // An in6_addr is large enough to take the result of either family.
  in6_addr scratch{};
  // c_str() would stop at an embedded zero and let a valid prefix pass, so such text is refused.
  if (text.find('\0') != std::string::npos) return false;
  return inet_pton(AF_INET, text.c_str(), &scratch) == 1 || inet_pton(AF_INET6, text.c_str(), &scratch) == 1;
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The text between the apostrophe after the marker and the next one, as far as that goes.
std::optional<std::string_view> QuotedAfterMarker(std::string_view page) {
  const size_t marker = page.find("var ip =");
  // No marker returns nullopt, so the caller treats the whole page as the address. A marker
  // without quotes returns an empty view, which then fails IsAddress.
  if (marker == std::string_view::npos) return std::nullopt;
  const size_t open = page.find('\'', marker);
  if (open == std::string_view::npos) return std::string_view{};
  const size_t close = page.find('\'', open + 2);
  if (close == std::string_view::npos) return std::string_view{};
  return page.substr(open + 1, close - open - 1);
}

size_t KeepBoundedPage(char* data, size_t size, size_t count, void* userData) {
  auto* page = static_cast<std::string*>(userData);
  const size_t bytes = size * count;
  // Returning less than `bytes` makes libcurl fail the transfer. For example, 65000 bytes held
  // plus a 1000-byte chunk exceeds 65536, so the fetch returns none.
  if (page->size() + bytes > kMaxPublicIpPageBytes) return 0;  // aborts the transfer
  page->append(data, bytes);
  return bytes;
}

// libcurl is loaded the first time a page is fetched, not with the game: with the TLS and other
// libraries it brings, it would take several MiB of every game's memory for a lookup that most games
// never make.
struct Curl {
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
};

std::optional<Curl> OpenCurl() {
  constexpr const char* kLibrary = "libcurl.so.4";
  // RTLD_NOW resolves every symbol at load, so a broken library fails here. RTLD_LOCAL keeps
  // curl's symbols out of the global namespace.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::cerr << "gorvane: cannot look up the public address: " << dlerror() << "\n";
    return std::nullopt;
  }
  const auto find = [library](auto& function, const char* name) {
    // Casts the dlsym result to the exact pointer type of the member being filled.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    return function != nullptr;
  };
  Curl curl;
  decltype(&curl_global_init) globalInit = nullptr;
  // Through short-circuiting, curl_global_init runs only when all five symbols were found.
  if (!find(globalInit, "curl_global_init") || !find(curl.easyInit, "curl_easy_init") ||
      !find(curl.easySetopt, "curl_easy_setopt") || !find(curl.easyPerform, "curl_easy_perform") ||
      !find(curl.easyCleanup, "curl_easy_cleanup") || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::cerr << "gorvane: cannot look up the public address: " << kLibrary << " cannot be used\n";
    return std::nullopt;
  }
  return curl;  // the library stays loaded for the rest of the game
}

const Curl* LoadedCurl() {
  // The static is initialised once, so a failed load is remembered. Later lookups return none
  // without retrying or printing again.
  static const std::optional<Curl> curl = OpenCurl();
  return curl ? &*curl : nullptr;
}

// The page at url, or none on any failure: no answer within the timeout, an HTTP error, a page
// longer than kMaxPublicIpPageBytes, a scheme other than http or https.
std::optional<std::string> FetchPage(const std::string& url, std::chrono::milliseconds timeout) {
  const Curl* curl = LoadedCurl();
  if (!curl) return std::nullopt;
  // The deleter runs curl_easy_cleanup on every return path below.
  const std::unique_ptr<CURL, decltype(curl->easyCleanup)> easy(curl->easyInit(), curl->easyCleanup);
  if (!easy) return std::nullopt;
  std::string page;
  CURL* handle = easy.get();
  const auto set = curl->easySetopt;
  set(handle, CURLOPT_URL, url.c_str());
  set(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  set(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(handle, CURLOPT_FOLLOWLOCATION, 1L);
  set(handle, CURLOPT_MAXREDIRS, 3L);
  set(handle, CURLOPT_FAILONERROR, 1L);
  set(handle, CURLOPT_NOSIGNAL, 1L);
  set(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  set(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  // A fresh answer every time, and never through a proxy for this machine itself.
  set(handle, CURLOPT_FRESH_CONNECT, 1L);
  set(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  set(handle, CURLOPT_USERAGENT, "gorvane");
  set(handle, CURLOPT_WRITEFUNCTION, KeepBoundedPage);
  set(handle, CURLOPT_WRITEDATA, &page);
  // With FAILONERROR set, an HTTP status of 400 or above also ends here.
  if (curl->easyPerform(handle) != CURLE_OK) return std::nullopt;
  return page;
}

}  // namespace

std::string FirstNonLoopbackIPv4(const std::vector<InterfaceAddress>& addresses) {
  for (const InterfaceAddress& address : addresses) {
    if (address.up && !address.loopback && !address.dotted.empty() && !IsLoopbackAddress(address.dotted)) {
      return address.dotted;
    }
  }
  return "";
}

std::string PublicAddressFromPage(std::string_view page) {
  // Blanks around the address are allowed in both forms.
  const std::string candidate(Trimmed(QuotedAfterMarker(page).value_or(page)));
  return IsAddress(candidate) ? candidate : "";
}

std::string LinuxAddressLookup::LocalIP() {
  const std::string address = FirstNonLoopbackIPv4(InterfaceAddresses());
  // The host name is tried only when no interface qualified.
  return address.empty() ? HostNameAddress() : address;
}

std::string LinuxAddressLookup::PublicIP() {
  const char* configured = std::getenv("GORVANE_PUBLIC_IP_URL");
  // An empty variable counts as unset.
  const std::string url = configured != nullptr && *configured != '\0' ? configured : kDefaultPublicIpUrl;
  const std::optional<std::string> page = FetchPage(url, timeout_);
  return page ? PublicAddressFromPage(*page) : "";
}

}  // namespace gv
