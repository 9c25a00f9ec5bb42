/*
 * Builds links by joining fixed prefixes with values from the caller. One encoder serves query
 * values and path segments, which differ only in what a space becomes. The website is inserted
 * unencoded, so it must come without a scheme and be valid in a URL already.
 */
#include "src/menu/link_urls.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

std::string encode(std::string_view text, bool spaceAsPlus) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters are the longest output for one byte, so the string does not grow again in
    // the loop.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xC3 is negative and its shift would index before
        // kHex; as unsigned it splits into 12 and 3, giving "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string UrlEncodeQueryValue(std::string_view utf8) {
    return encode(utf8, true);
}
std::string UrlEncodePathSegment(std::string_view utf8) {
    return encode(utf8, false);
}

std::string MoreGamesStoreUrl(std::string_view publisherName) {
    // "pub:" is the store's search syntax and stays as it is (':' is allowed in a query);
    // only the name is encoded.
    return "market://search?q=pub:" + UrlEncodeQueryValue(publisherName);
}

std::string WebsiteUrl(std::string_view website) {
    return "https://" + std::string(website);
}

std::string PrivacyPolicyUrl(std::string_view website) {
    return WebsiteUrl(website) + "/privacy_policy.html";
}

std::string PatreonUrl(std::string_view account) {
    return "http://www.patreon.com/" + UrlEncodePathSegment(account);
}

std::string RateGameStoreUrl(std::string_view packageId) {
    return "market://details?id=" + UrlEncodeQueryValue(packageId);
}
