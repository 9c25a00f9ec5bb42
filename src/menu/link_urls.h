#pragma once
// The outbound links of the app shell, built from the build settings. Query values are
// form-encoded: letters, digits and "-_.~" stay, a space becomes "+", every other byte of
// the UTF-8 text becomes a %XX escape (upper-case hex), so "Rouse Gämes" reads
// "Rouse+G%C3%A4mes".
#include <string>
#include <string_view>

// Form-encodes a query value (see above).
std::string UrlEncodeQueryValue(std::string_view utf8);
// Percent-encodes one path segment: letters, digits and "-_.~" stay, the rest is %XX.
std::string UrlEncodePathSegment(std::string_view utf8);

// market://search?q=pub:<publisher>: the store's list of the makers' games.
std::string MoreGamesStoreUrl(std::string_view publisherName);
// https://<website>
std::string WebsiteUrl(std::string_view website);
// https://<website>/privacy_policy.html
std::string PrivacyPolicyUrl(std::string_view website);
// http://www.patreon.com/<account>
std::string PatreonUrl(std::string_view account);
// market://details?id=<package>: the game's own store page.
std::string RateGameStoreUrl(std::string_view packageId);
