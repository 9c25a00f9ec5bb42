/*
 * Cuts the text into paragraphs at newlines, then fills each line with words for as long as the
 * font measures it within the width. Both steps append to one vector, so lines come out in reading
 * order.
 */
#include "engine/ui/text_wrap.h"

#include "engine/render/render_device.h"

namespace engine {

namespace {

void wrapParagraph(const DeviceFont& font, std::string_view par, int maxWidth,
                   std::vector<std::string>& out) {
    // A paragraph that fits is kept verbatim, with its repeated and trailing spaces; the word loop
    // below reduces them to single spaces between words.
    if (maxWidth <= 0 || font.measure(par).x <= maxWidth) {
        out.emplace_back(par);
        return;
    }
    std::string line;
    size_t pos = 0;
    while (pos <= par.size()) {
        size_t end = par.find(' ', pos);
        if (end == std::string_view::npos) end = par.size();
        const std::string_view word = par.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) continue;
        std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        if (!line.empty() && font.measure(candidate).x > maxWidth) {
            out.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
    }
    // A too wide paragraph of nothing but spaces still yields one empty line.
    out.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> wrapText(const DeviceFont& font, std::string_view text, int maxWidth) {
    std::vector<std::string> out;
    size_t pos = 0;
    // Empty text gives one empty line, and "a\n" gives "a" and an empty line.
    while (true) {
        size_t end = text.find('\n', pos);
        std::string_view par =
            text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
        if (!par.empty() && par.back() == '\r') par.remove_suffix(1);
        wrapParagraph(font, par, maxWidth, out);
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return out;
}

}  // namespace engine
